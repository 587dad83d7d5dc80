#pragma once
// A static triangle mesh in the object's local space. Meant for level geometry: on a moving
// body it collides with convex shapes only and gives the body box-like inertia.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  // Three indices per triangle. Throws std::invalid_argument on a count that is not a
  // multiple of three or an index past the vertices.
  void SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

  // Authored data; after changing these fields directly, call SetTriangles or Refresh.
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> triangles;
  // Marks the mesh changed so the physics world rebuilds it at the next step.
  void Refresh() { ++revision_; }

  ShapeDesc Shape() const override {
    ShapeDesc d;
    d.kind = ShapeKind::Mesh;
    d.revision = revision_ + static_cast<std::uint64_t>(vertices.size()) * 1000003u + triangles.size();
    return d;
  }

 private:
  std::uint64_t revision_ = 0;
};

}  // namespace engine
