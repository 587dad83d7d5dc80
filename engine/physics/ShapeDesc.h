#pragma once
// What a collider's shape is, in the collider's own space before the transform's scale.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class ShapeKind { Sphere, Box, Capsule, Mesh };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};      // box
  float radius = 0;        // sphere, capsule
  float height = 0;        // capsule, end to end
  int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
  std::uint64_t revision = 0;  // mesh: bumped when its triangles change

  bool operator==(const ShapeDesc&) const = default;
};

}  // namespace engine
