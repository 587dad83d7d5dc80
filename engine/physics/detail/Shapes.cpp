// Bullet shapes from collider descriptions, with the transform's scale baked in.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {
constexpr float kPi = 3.14159265f;
// Floor for built radii and half extents, so a zero size or scale still gives Bullet a shape of
// positive size. ShapeBounds does not apply it.
constexpr float kMinSize = 1e-4f;
constexpr btScalar kBoxMargin = 0.04f;

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
}  // namespace

void PhysicsWorld::BuildShape(Collider& c) {
  ColliderState& cs = *c.state_;
  const ShapeDesc& d = cs.desc;
  const Vec3 s = glm::abs(cs.scale);
  // The mesh shape keeps a raw pointer to meshInterface, so the shape is dropped first, and both
  // go before the mesh buffers are refilled.
  cs.shape.reset();
  cs.meshInterface.reset();
  switch (d.kind) {
    case ShapeKind::Sphere: {
      // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2, 3)
      // gives 1.5.
      const float r = std::max(kMinSize, std::abs(d.radius) * std::max({s.x, s.y, s.z}));
      cs.shape = std::make_unique<btSphereShape>(r);
      cs.volume = 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ShapeKind::Box: {
      // The description holds full edge lengths and Bullet wants half extents: size (2, 1, 1)
      // under scale (1, 3, 1) gives (1, 1.5, 0.5).
      const Vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Keeps the margin well inside thin boxes: a smallest half extent of 0.1 gives 0.02 instead
      // of 0.04.
      box->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      cs.shape = std::move(box);
      cs.volume = 8 * half.x * half.y * half.z;
      break;
    }
    case ShapeKind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float axisScale = s[axis];
      const float radiusScale = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
      const float r = std::max(kMinSize, std::abs(d.radius) * radiusScale);
      // The described height includes both caps, while Bullet takes only the part between them.
      // Radius 0.5 and height 2 leave a cylinder of 1; a height below the diameter is raised to it
      // and leaves 0.
      const float h = std::max(2 * r, std::abs(d.height) * axisScale);
      const float cylinder = h - 2 * r;
      if (axis == 0) cs.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1) cs.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else cs.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      cs.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ShapeKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      cs.meshVertices.clear();
      cs.meshIndices.clear();
      for (const Vec3& v : mesh.vertices) {
        // Uses the signed scale, unlike the other shapes, so a negative scale mirrors the
        // vertices.
        const Vec3 p = v * cs.scale;
        cs.meshVertices.insert(cs.meshVertices.end(), {p.x, p.y, p.z});
      }
      const std::size_t count = mesh.vertices.size();
      bool skipped = false;
      // Stops before an incomplete last triple: with 7 indices it runs for 0 and 3 only.
      for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const auto a = mesh.triangles[i], b = mesh.triangles[i + 1], t = mesh.triangles[i + 2];
        if (a >= count || b >= count || t >= count) {
          skipped = true;
          continue;
        }
        cs.meshIndices.insert(cs.meshIndices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(t)});
      }
      if (skipped || mesh.triangles.size() % 3 != 0)
        std::fprintf(stderr, "MeshCollider on \"%s\": triangles that index past the vertices are left out\n",
                     c.gameObject().name().c_str());
      cs.volume = 0;
      // The empty shape stands in when no triangle is left, so cs.shape is still set for
      // setUserPointer below.
      if (cs.meshIndices.empty()) {
        cs.shape = std::make_unique<btEmptyShape>();
        break;
      }
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(cs.meshIndices.size() / 3);
      // Bullet keeps these addresses and copies nothing, so meshIndices and meshVertices must stay
      // unchanged while the shape lives. The type tags below must match int indices and a
      // single-precision btScalar.
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(cs.meshIndices.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(count);
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(cs.meshVertices.data());
      part.m_vertexStride = 3 * sizeof(btScalar);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      cs.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
      cs.meshInterface->addIndexedMesh(part, PHY_INTEGER);
      cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.meshInterface.get(), true);
      break;
    }
  }
  cs.shape->setUserPointer(&c);
}

// Computes the world-space axis-aligned box straight from the description and transform, without a
// Bullet shape. Mesh vertices are expected unscaled, since TransformPoint applies the scale.
Bounds ShapeBounds(const ShapeDesc& d, const Transform& t, const std::vector<Vec3>* meshVertices) {
  const Vec3 s = glm::abs(t.lossyScale());
  const Quat q = t.rotation();
  Bounds b;
  switch (d.kind) {
    case ShapeKind::Sphere: {
      const float r = std::abs(d.radius) * std::max({s.x, s.y, s.z});
      b.center = t.TransformPoint(d.center);
      b.extents = Vec3(r);
      return b;
    }
    case ShapeKind::Box: {
      const Vec3 half = glm::abs(d.size) * s * 0.5f;
      const glm::mat3 r = glm::mat3_cast(q);
      b.center = t.TransformPoint(d.center);
      for (int i = 0; i < 3; ++i)
        b.extents[i] = std::abs(r[0][i]) * half.x + std::abs(r[1][i]) * half.y + std::abs(r[2][i]) * half.z;
      return b;
    }
    case ShapeKind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float radiusScale = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
      const float r = std::abs(d.radius) * radiusScale;
      const float h = std::max(2 * r, std::abs(d.height) * s[axis]);
      Vec3 dir(0);
      dir[axis] = 1;
      // Offset from the centre to one cap's centre. An upright capsule of height 2 and radius 0.5
      // gives 0.5 along Y, hence extents (0.5, 1, 0.5).
      const Vec3 along = q * dir * (h * 0.5f - r);
      b.center = t.TransformPoint(d.center);
      b.extents = glm::abs(along) + Vec3(r);
      return b;
    }
    case ShapeKind::Mesh: {
      if (!meshVertices || meshVertices->empty()) {
        b.center = t.position();
        return b;
      }
      // Inverted start values let the first vertex set both corners, which is why an empty list
      // returns earlier.
      Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
      for (const Vec3& v : *meshVertices) {
        const Vec3 w = t.TransformPoint(v);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      b.center = (lo + hi) * 0.5f;
      b.extents = (hi - lo) * 0.5f;
      return b;
    }
  }
  return b;
}

}  // namespace engine::detail
