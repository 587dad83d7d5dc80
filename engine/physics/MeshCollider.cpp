/*
 * Accepts a new triangle list for a mesh collider after checking it.
 */
#include "engine/physics/MeshCollider.h"

#include <stdexcept>

namespace engine {

void MeshCollider::SetTriangles(std::vector<Vec3> newVertices, std::vector<std::uint32_t> indices) {
  // Both checks precede the assignments, so a throw leaves the old mesh untouched. Empty lists
  // pass.
  if (indices.size() % 3 != 0) throw std::invalid_argument("MeshCollider: index count is not a multiple of three");
  for (std::uint32_t i : indices)
    if (i >= newVertices.size()) throw std::invalid_argument("MeshCollider: index past the vertices");
  vertices = std::move(newVertices);
  triangles = std::move(indices);
  Refresh();
}

}  // namespace engine
