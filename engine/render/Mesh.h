#pragma once
// Triangle meshes: positions, normals, texture coordinates and indices, uploaded to GL on
// first draw. Primitives are generated in code; front faces wind clockwise seen from
// outside (left-handed, like the rest of the engine).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Unity-sized primitives: sphere of diameter 1, cube of side 1, cylinder and capsule
  // 2 high and 1 wide, plane 10 x 10 facing +y, quad 1 x 1 facing -z. Shared instances.
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
  // "primitive:Sphere" style names (Sphere, Capsule, Cylinder, Cube, Plane, Quad); null
  // for other names.
  static std::shared_ptr<Mesh> FromName(std::string_view name);
  // Simple authored meshes: JSON {"positions": [...], "normals": [...], "uvs": [...], "indices": [...]},
  // with an optional "coarse" object of the same keys for the mesh's coarse twin (which may
  // hold one of its own) and an optional "coarseBelowPixels".
  static std::shared_ptr<Mesh> FromJsonFile(const std::string& path, const std::string& nameForErrors);

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;

  // A simpler version of the same shape (or null), drawn where the mesh's projected radius
  // is under coarseBelowPixels, and into the shadow map. A twin may have a coarser twin.
  std::shared_ptr<Mesh> coarse;
  static constexpr float kCoarseBelowPixels = 28;
  float coarseBelowPixels = kCoarseBelowPixels;
  // A closed surface: every line through it enters by a front face, so the faces turned away
  // from a light never decide its shadow.
  bool closed = false;

  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();
  void RecalculateNormals();
  // Marks the data for upload after edits.
  void Apply() { dirty_ = true; RecalculateBounds(); }

  // Binds the vertex array for drawing (uploads first); returns the index count, 0 without GL.
  int Bind();

 private:
  Bounds bounds_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::uint64_t generation_ = 0;
  bool dirty_ = true;
};

}  // namespace engine
