/*
 * Lays a canvas out, paints it into a private overlay and judges the recorded draws rather than
 * the widgets' settings. The paint callback ties each graphic to its range of draws and merges the
 * visible ones into one box. The passes after it read these records in paint order: screen edges
 * for every graphic, backing image and contrast for texts, then overlap for pairs of texts.
 * Contrast replays the draws made before a text, so the order of the overlay's draws decides what
 * counts as behind it.
 */
#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

constexpr float kTolerance = 1.0f;  // pixels of rounding a widget may pass an edge by

// What one graphic drew: its box on the screen and, for a text, what decides its contrast.
struct Painted {
  const Graphic* graphic = nullptr;
  // Half-open range of indices into the overlay's draws; firstDraw is also where the search for a
  // text's background stops.
  std::size_t firstDraw = 0, endDraw = 0;
  Rect box;
  bool text = false;
  bool large = false;
  Color color;
};

Rect Union(const Rect& a, const Rect& b) {
  const Vec2 lo = glm::min(a.min(), b.min());
  const Vec2 hi = glm::max(a.max(), b.max());
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The outer box is widened by the tolerance on every side: against an edge at 0, a box starting at
// -0.8 passes and one at -1.2 fails.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() - kTolerance && inner.yMin() >= outer.yMin() - kTolerance &&
         inner.xMax() <= outer.xMax() + kTolerance && inner.yMax() <= outer.yMax() + kTolerance;
}

// Where a draw lands: its local scale applied, cut by its clip; nullopt when nothing shows.
std::optional<Rect> Visible(const OverlayDraw& d) {
  Rect r = d.rect;
  if (d.transform) {
    // All four corners are mapped and bounded again, so a transform that swaps or tilts the edges
    // still yields an upright box with a positive size.
    const Vec2 corners[] = {d.transform->Apply(r.min()), d.transform->Apply({r.xMax(), r.yMin()}),
                            d.transform->Apply(r.max()), d.transform->Apply({r.xMin(), r.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    r = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // The clip is applied after the transform, so it is taken to be in screen space already.
  if (d.clip) r = Rect::Intersect(r, *d.clip);
  if (r.width <= 0 || r.height <= 0 || d.color.a <= 0) return std::nullopt;
  return r;
}

// Whether a point lies on a rounded rectangle.
bool Covers(const OverlayDraw& d, const Rect& r, const Vec2& p) {
  if (!r.Contains(p)) return false;
  // Capping the radius at half the shorter side keeps the inset rectangle below from turning
  // inside out.
  const float radius = std::min({d.cornerRadius, r.width * 0.5f, r.height * 0.5f});
  if (radius <= 0) return true;
  // Clamping gives the nearest point of the inset rectangle, so only points in the corner squares
  // can fail. In a 100x40 box at the origin with radius 10, (2, 2) clamps to (10, 10), about 11.3
  // away, and is not covered.
  const Vec2 inner = glm::clamp(p, r.min() + radius, r.max() - radius);
  return glm::length(p - inner) <= radius;
}

std::string PathOf(const Graphic& g, const Canvas& canvas) {
  std::string path = g.gameObject().name();
  for (const Transform* t = g.transform().parent(); t && t != &canvas.transform(); t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return canvas.gameObject().name() + "/" + path;
}

// Blends onto a base taken as opaque and returns alpha 1, so the result can serve as the base of
// the next layer.
Color Over(const Color& top, const Color& below) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

float Luminance(const Color& c) { return RelativeLuminance(c.r, c.g, c.b); }

// The lowest contrast of a text at one point, over what was drawn before it.
float ContrastAt(const Overlay& overlay, const Painted& text, const Vec2& p) {
  float worst = 21;
  for (const Color& backdrop : {Color::Black(), Color::White()}) {
    Color below = backdrop;
    float cover = 0;  // how much of the backdrop the layers hide
    // Layers are stacked in paint order, and earlier texts are skipped, so they never count as
    // background.
    for (std::size_t i = 0; i < text.firstDraw; ++i) {
      const OverlayDraw& d = overlay.draws()[i];
      if (d.text) continue;
      const auto r = Visible(d);
      if (!r || !Covers(d, *r, p)) continue;
      below = Over(d.color, below);
      // Each layer hides a share of what was still showing: two layers of alpha 0.5 give 0.5, then
      // 0.75.
      cover = cover + (1 - cover) * std::clamp(d.color.a, 0.0f, 1.0f);
    }
    // Translucent ink takes on some of the background before it is measured, which lowers its
    // contrast.
    const Color ink = Over(text.color, below);
    worst = std::min(worst, ContrastRatio(Luminance(ink), Luminance(below)));
    if (cover >= 0.999f) break;  // opaque: the backdrop does not matter
  }
  return worst;
}

// Samples nine points at the quarters of the box, not its edges, and keeps the worst, so one bad
// spot under a text is enough to report it.
float LowestContrast(const Overlay& overlay, const Painted& text) {
  const Rect& b = text.box;
  float worst = 21;
  for (const float fx : {0.25f, 0.5f, 0.75f})
    for (const float fy : {0.25f, 0.5f, 0.75f})
      worst = std::min(worst, ContrastAt(overlay, text, {b.x + b.width * fx, b.y + b.height * fy}));
  return worst;
}

// The image that a graphic sits on: the nearest painted image above it in the hierarchy.
const Painted* Backing(const std::vector<Painted>& painted, const Graphic& g) {
  // The walk starts at the parent, so an image on the text's own object is not its backing. Images
  // that drew nothing visible are not in the list and are passed over in favour of one higher up.
  for (const Transform* t = g.transform().parent(); t; t = t->parent())
    for (const Painted& p : painted)
      if (!p.text && &p.graphic->transform() == t && dynamic_cast<const Image*>(p.graphic)) return &p;
  return nullptr;
}

void CheckOnScreen(const Painted& p, const std::string& name, float margin, std::vector<std::string>& out) {
  const Vec2 screen = Canvas::ScreenSize();
  const Rect& b = p.box;
  if (!Inside(b, {0, 0, screen.x, screen.y})) {
    out.push_back(fmt::format("{} leaves the screen: ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}) on {:.0f}x{:.0f}", name,
                              b.xMin(), b.yMin(), b.xMax(), b.yMax(), screen.x, screen.y));
    // One message is enough: a box that leaves the screen would also break the margin.
    return;
  }
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = axis == 0 ? b.xMin() : b.yMin();
    const float hi = axis == 0 ? b.xMax() : b.yMax();
    const float size = screen[axis];
    // Spanning is judged per axis, so a full-width bar is excused at the sides but must still keep
    // its distance from the top and bottom.
    const bool edgeToEdge = lo <= kTolerance && hi >= size - kTolerance;
    if (edgeToEdge || (lo >= margin - kTolerance && hi <= size - margin + kTolerance)) continue;
    out.push_back(fmt::format("{} keeps less than {:.0f} px from the screen's {} edges: {:.0f} to {:.0f} of {:.0f}",
                              name, margin, axis == 0 ? "side" : "top and bottom", lo, hi, size));
  }
}

}  // namespace

float RelativeLuminance(float r, float g, float b) {
  // Undoes the sRGB curve, because luminance weights apply to linear light: a channel of 0.5
  // becomes about 0.21.
  auto linear = [](float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, the starting
// value of the searches above.
float ContrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

std::vector<std::string> CheckLayout(const Canvas& canvas, const LayoutCheckOptions& options) {
  // Layout has to come first, since painting takes its rectangles from the positions set here.
  LayoutCanvas(canvas);
  Overlay overlay;
  std::vector<Painted> painted;
  PaintCanvas(overlay, canvas, [&](const Graphic& g, std::size_t first, std::size_t end) {
    Painted p{&g, first, end};
    bool any = false;
    for (std::size_t i = first; i < end; ++i)
      if (const auto r = Visible(overlay.draws()[i])) {
        p.box = any ? Union(p.box, *r) : *r;
        any = true;
      }
    // A graphic without a visible draw has no box to judge and is left out of every check.
    if (!any) return;
    if (const auto* text = dynamic_cast<const Text*>(&g)) {
      p.text = true;
      p.color = g.drawColor();
      // Size is judged in screen pixels: a font size of 12 on a canvas scaled by 2 counts as 24
      // and so as large.
      const float pixels = static_cast<float>(text->fontSize) * canvas.scaleFactor();
      p.large = pixels >= 24.0f || (text->bold && pixels >= 18.66f);
    }
    painted.push_back(p);
  });

  const Vec2 screen = Canvas::ScreenSize();
  // On a 1920x1080 screen the default margin is 21.6 pixels.
  const float margin = options.margin >= 0 ? options.margin : 0.02f * std::min(screen.x, screen.y);
  std::vector<std::string> out;
  for (const Painted& p : painted) {
    const std::string name = PathOf(*p.graphic, canvas);
    CheckOnScreen(p, name, margin, out);
    if (!p.text) continue;
    if (const Painted* panel = Backing(painted, *p.graphic); panel && !Inside(p.box, panel->box))
      out.push_back(fmt::format("{} spills out of {}", name, PathOf(*panel->graphic, canvas)));
    const float need = p.large ? options.minContrastLarge : options.minContrast;
    if (const float contrast = LowestContrast(overlay, p); contrast < need)
      out.push_back(fmt::format("{} has a contrast of {:.2f}:1, below {:.1f}:1", name, contrast, need));
  }
  for (std::size_t i = 0; i < painted.size(); ++i)
    for (std::size_t j = i + 1; j < painted.size(); ++j) {
      if (!painted[i].text || !painted[j].text) continue;
      // Each pair is met once, and the shared area must exceed the tolerance both ways, so texts
      // that merely touch are not reported.
      const Rect both = Rect::Intersect(painted[i].box, painted[j].box);
      if (both.width > kTolerance && both.height > kTolerance)
        out.push_back(fmt::format("{} overlaps {}", PathOf(*painted[i].graphic, canvas), PathOf(*painted[j].graphic, canvas)));
    }
  return out;
}

}  // namespace engine::ui
