/*
 * Works out a graphic's tint on demand from the stored ends, start time and duration of a fade, so
 * nothing has to update it each frame.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {
double Now() { return Engine::TryCurrent() ? Time::unscaledTime() : 0.0; }
}  // namespace

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

RectTransform* Graphic::rectTransform() const { return ui::Find<RectTransform>(gameObject()); }

Canvas* Graphic::canvas() const { return ui::FindInParent<Canvas>(gameObject()); }

void Graphic::CrossFadeColor(const Color& target, float duration) {
  // Asking again for the same target lets a running fade go on instead of restarting it; a zero
  // duration still cuts it short.
  if (target == tintTo_ && (duration > 0 || tint() == target)) return;
  // Starts from the tint showing now, so an interrupted fade does not jump; it must be read before
  // the fields below change.
  tintFrom_ = duration > 0 ? tint() : target;
  tintTo_ = target;
  tintStart_ = Now();
  tintDuration_ = std::max(duration, 0.0f);
}

Color Graphic::tint() const {
  if (tintDuration_ <= 0) return tintTo_;
  const float t = static_cast<float>((Now() - tintStart_) / tintDuration_);
  return t >= 1 ? tintTo_ : Lerp(tintFrom_, tintTo_, t);
}

Color Graphic::drawColor() const { return color * tint(); }

bool Graphic::Raycast(const Vec2& screenPosition, const UiFrame& frame) const {
  return frame.screenRect().Contains(screenPosition);
}

}  // namespace engine
