/*
 * Computes the overlap of two rectangles; those that merely share an edge count as not meeting and
 * give zero size.
 */
#include "engine/render/Rect.h"

#include <algorithm>

namespace engine {

Rect Rect::Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
