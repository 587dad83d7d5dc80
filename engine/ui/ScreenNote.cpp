/*
 * Keeps one short message with an end time and paints it while that time lies ahead; a new Show
 * replaces the text and restarts the time.
 */
#include "engine/ui/ScreenNote.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// shown returns a reference, so the empty result needs an object that outlives the call.
const std::string kNone;
}  // namespace

void ScreenNote::Show(std::string text, double now) {
  text_ = std::move(text);
  until_ = now + kSeconds;
}

const std::string& ScreenNote::shown(double now) const { return now < until_ ? text_ : kNone; }

void ScreenNote::Paint(Overlay& overlay, double now) const {
  if (shown(now).empty()) return;
  const Vec2 screen = Canvas::ScreenSize();
  const float unit = std::min(screen.x, screen.y) / 1080.0f;
  const float fontSize = std::max(16.0f, 44 * unit);
  const auto font = Font::Default(true);
  if (!font) return;
  // This first layout only measures the text; the second one centres it in the panel sized from
  // that measure.
  TextLayout layout = font->Layout(text_, fontSize, screen.x, fontSize * 2, TextAnchor::MiddleCenter, false);
  const Vec2 pad{fontSize, fontSize * 0.5f};
  const Vec2 size = layout.preferredSize + 2.0f * pad;
  const Rect panel{(screen.x - size.x) * 0.5f, screen.y - size.y - 40 * unit, size.x, size.y};
  overlay.AddQuad(panel, Color::FromBytes(27, 51, 80, 235), size.y * 0.5f);
  layout = font->Layout(text_, fontSize, panel.width, panel.height, TextAnchor::MiddleCenter, false);
  overlay.AddText(layout, panel.min(), Color::White());
}

}  // namespace engine
