#pragma once
// Clip-space frustums and world boxes: what a view sees of a box.

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// The six planes of a clip-space frustum (normals inward), for culling world boxes.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Sees(const Vec3& center, const Vec3& extents) const {
    for (const Vec4& p : planes) {
      const float r = extents.x * std::abs(p.x) + extents.y * std::abs(p.y) + extents.z * std::abs(p.z);
      if (glm::dot(Vec3(p), center) + p.w < -r) return false;
    }
    return true;
  }
};

// The corners of a box, bit 0 choosing x, bit 1 y and bit 2 z from lo or hi; its twelve
// edges join corners one bit apart.
inline std::array<Vec3, 8> Corners(const Vec3& lo, const Vec3& hi) {
  std::array<Vec3, 8> c;
  for (int i = 0; i < 8; ++i) c[static_cast<std::size_t>(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  return c;
}
template <typename Visit>
void ForEachEdge(const std::array<Vec3, 8>& c, Visit visit) {
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) visit(c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>(i | bit)]);
}

// Visits the points where the edges between corners cross the planes (either side may face
// in), of those that pass inside.
template <typename Inside, typename Visit>
void ForEachCrossing(const std::array<Vec3, 8>& corners, const Vec4 (&planes)[6], Inside inside, Visit visit) {
  ForEachEdge(corners, [&](const Vec3& a, const Vec3& b) {
    for (const Vec4& pl : planes) {
      const float da = glm::dot(Vec3(pl), a) + pl.w, db = glm::dot(Vec3(pl), b) + pl.w;
      if ((da < 0) == (db < 0)) continue;
      const Vec3 p = a + (b - a) * (da / (da - db));
      if (inside(p)) visit(p);
    }
  });
}

// Visits points that span the part of a world box inside a view's frustum: the corners of each
// that lie inside the other and the points where the edges of each cross the faces of the
// other. None when the view sees nothing of the box.
template <typename Visit>
void ForEachPointInView(const Frustum& view, const Mat4& viewProj, const Vec3& lo, const Vec3& hi, Visit visit) {
  const Vec3 slack = (hi - lo) * 1e-4f + Vec3(1e-3f);
  auto inBox = [&](const Vec3& p) { return glm::all(glm::greaterThanEqual(p, lo - slack)) && glm::all(glm::lessThanEqual(p, hi + slack)); };
  auto inView = [&](const Vec3& p) {
    for (const Vec4& pl : view.planes)
      if (glm::dot(Vec3(pl), p) + pl.w < -1e-3f * glm::length(Vec3(pl))) return false;
    return true;
  };
  const Mat4 inv = glm::inverse(viewProj);
  std::array<Vec3, 8> frustum = Corners(Vec3(-1), Vec3(1));
  for (Vec3& c : frustum) {
    const Vec4 p = inv * Vec4(c, 1);
    c = Vec3(p) / p.w;
  }
  const std::array<Vec3, 8> box = Corners(lo, hi);
  for (const Vec3& p : frustum)
    if (inBox(p)) visit(p);
  for (const Vec3& p : box)
    if (inView(p)) visit(p);
  Vec4 faces[6];  // the box's, each as x = face on its axis
  for (int axis = 0; axis < 3; ++axis) {
    Vec4 normal(0);
    normal[axis] = 1;
    faces[2 * axis] = normal - Vec4(0, 0, 0, lo[axis]);
    faces[2 * axis + 1] = normal - Vec4(0, 0, 0, hi[axis]);
  }
  ForEachCrossing(frustum, faces, inBox, visit);
  ForEachCrossing(box, view.planes, inView, visit);
}

}  // namespace engine
