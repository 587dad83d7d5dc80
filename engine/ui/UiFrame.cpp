/*
 * Converts between a frame's local units and screen pixels.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>

namespace engine {

Rect UiFrame::ToScreen(const Rect& local) const {
  const Vec2 a = ToScreen(local.min());
  const Vec2 b = ToScreen(local.max());
  // A negative scale swaps the corners; sorting them keeps width and height from going negative.
  const Vec2 lo = glm::min(a, b);
  const Vec2 hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 UiFrame::ToLocal(const Vec2& screen) const {
  const Vec2 d = screen - origin;
  return {scale.x != 0 ? d.x / scale.x : 0.0f, scale.y != 0 ? d.y / scale.y : 0.0f};
}

}  // namespace engine
