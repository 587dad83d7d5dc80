#pragma once
// Where a rectangle's local space lies on the screen: screen = origin + scale * local.
// Local units are canvas units (the reference layout); screen units are pixels, origin
// lower left, the same space as touch positions.

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

struct UiFrame {
  Vec2 origin{0, 0};  // screen position of the local origin (the pivot)
  Vec2 scale{1, 1};   // screen pixels per local unit
  Rect rect;          // the local rectangle

  Vec2 ToScreen(const Vec2& local) const { return origin + scale * local; }
  Rect ToScreen(const Rect& local) const;
  // The local point under a screen point; the origin when the scale is zero on an axis.
  Vec2 ToLocal(const Vec2& screen) const;
  Rect screenRect() const { return ToScreen(rect); }
};

}  // namespace engine
