#pragma once
// An axis-aligned box by centre and half extents, as meshes, renderers and colliders report it.

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

}  // namespace engine
