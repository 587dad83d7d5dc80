/*
 * Builds meshes from formulas or from JSON and uploads them to GL. Both sources fill the same
 * vertex and index lists and then compute the bounds; generated shapes also have their winding
 * matched to their normals, while authored ones keep the triangle order of their file. No GL
 * object exists until Bind, which uploads again when dirty_ is set or the context generation has
 * changed. Code that edits the public lists must call Apply afterwards, or Bind goes on using the
 * old upload.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GL.h"

#include <cmath>
#include <map>

#include "engine/core/ContentError.h"
#include "engine/core/Json.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLSetup.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

// A grid of rows x cols quads over a parametric surface.
template <class F>
void AddGrid(Mesh& m, int cols, int rows, F&& surface) {
  // Indices count from here, so several grids and discs can share one mesh.
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  // Both loops include their end value, giving (cols + 1) * (rows + 1) vertices. On a closed
  // surface the last column repeats the first one's positions, because the seam needs u = 0 on one
  // side and u = 1 on the other.
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(cols);
      const float v = static_cast<float>(r) / static_cast<float>(rows);
      Vec3 p, n;
      surface(u, v, p, n);
      AddVertex(m, p, n, {u, v});
    }
  const auto stride = static_cast<std::uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // With base 0 and 10 columns the stride is 11, so the quad at r = 1, c = 2 has corners 13,
      // 14, 24 and 25.
      const std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
      const std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i1, i3, i0, i3, i2});
    }
}

void AddDisc(Mesh& m, float y, float radius, Vec3 normal, int segments) {
  const auto center = static_cast<std::uint32_t>(m.positions.size());
  AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
  // The rim's last vertex repeats its first, so the fan below closes without wrapping its index:
  // with 24 segments the last triangle is center, center + 24, center + 25.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, normal, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
  }
  for (int i = 0; i < segments; ++i)
    m.indices.insert(m.indices.end(), {center, center + 1 + static_cast<std::uint32_t>(i), center + 2 + static_cast<std::uint32_t>(i)});
}

// Front faces wind clockwise seen from outside: flips every triangle whose winding
// disagrees with its vertex normals.
void FixWinding(Mesh& m) {
  // The cross product takes the same corner order as RecalculateNormals, so both agree on which
  // side is the front. A triangle with no area gives a zero dot product and is left as it is.
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    const Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

// detail 1: the full mesh; 0: the coarse one drawn when it covers few pixels.
std::shared_ptr<Mesh> Build(PrimitiveType type, int detail) {
  const bool fine = detail > 0;
  auto m = std::make_shared<Mesh>();
  switch (type) {
    case PrimitiveType::Sphere:
      m->name = "Sphere";
      AddGrid(*m, fine ? 24 : 12, fine ? 16 : 8, [](float u, float v, Vec3& p, Vec3& n) {
        const float theta = u * 2 * kPi, phi = v * kPi;
        // v runs from the bottom pole to the top one, and u = 0 starts at -x: u = 0.25, v = 0.5
        // lands on (0, 0, -0.5).
        n = {-std::sin(phi) * std::cos(theta), -std::cos(phi), -std::sin(phi) * std::sin(theta)};
        p = n * 0.5f;
      });
      break;
    case PrimitiveType::Capsule: {
      m->name = "Capsule";
      // Lower hemisphere, side, upper hemisphere: radius 0.5, total height 2.
      AddGrid(*m, fine ? 16 : 8, fine ? 6 : 3, [](float u, float v, Vec3& p, Vec3& n) {
        // phi covers only the lower quarter turn, so y goes from -1 at the pole to -0.5 at the
        // rim. The side continues from -0.5 to 0.5 and the upper half from 0.5 to 1. Neighbouring
        // parts repeat the shared ring with the same horizontal normals, so no crease shows
        // between them.
        const float theta = u * 2 * kPi, phi = v * kPi * 0.5f;
        n = {std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        p = n * 0.5f + Vec3(0, -0.5f, 0);
      });
      AddGrid(*m, fine ? 16 : 8, 1, [](float u, float v, Vec3& p, Vec3& n) {
        const float theta = u * 2 * kPi;
        n = {std::cos(theta), 0, std::sin(theta)};
        p = n * 0.5f + Vec3(0, -0.5f + v, 0);
      });
      AddGrid(*m, fine ? 16 : 8, fine ? 6 : 3, [](float u, float v, Vec3& p, Vec3& n) {
        const float theta = u * 2 * kPi, phi = kPi * 0.5f + v * kPi * 0.5f;
        n = {std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        p = n * 0.5f + Vec3(0, 0.5f, 0);
      });
      break;
    }
    case PrimitiveType::Cylinder: {
      m->name = "Cylinder";
      const int sides = fine ? 24 : 12;
      AddGrid(*m, sides, 1, [](float u, float v, Vec3& p, Vec3& n) {
        const float theta = u * 2 * kPi;
        n = {std::cos(theta), 0, std::sin(theta)};
        p = n * 0.5f + Vec3(0, -1 + 2 * v, 0);
      });
      // The caps bring their own rim vertices, since the side's normals point outwards and theirs
      // point along y.
      AddDisc(*m, 1, 0.5f, {0, 1, 0}, sides);
      AddDisc(*m, -1, 0.5f, {0, -1, 0}, sides);
      break;
    }
    case PrimitiveType::Cube: {
      m->name = "Cube";
      const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
      for (const Vec3& n : axes) {
        // t must not be parallel to n, or the cross product would be zero and the face would
        // collapse to a line; hence x for the top and bottom faces and y for the others. Each face
        // has four vertices of its own, which keeps the cube's edges hard.
        const Vec3 t = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 s = glm::cross(n, t);
        AddGrid(*m, 1, 1, [&](float u, float v, Vec3& p, Vec3& nn) {
          nn = n;
          p = n * 0.5f + s * (u - 0.5f) + t * (v - 0.5f);
        });
      }
      break;
    }
    case PrimitiveType::Plane:
      m->name = "Plane";
      AddGrid(*m, 10, 10, [](float u, float v, Vec3& p, Vec3& n) {
        n = {0, 1, 0};
        p = {(u - 0.5f) * 10, 0, (v - 0.5f) * 10};
      });
      break;
    case PrimitiveType::Quad:
      m->name = "Quad";
      AddGrid(*m, 1, 1, [](float u, float v, Vec3& p, Vec3& n) {
        n = {0, 0, -1};
        p = {u - 0.5f, v - 0.5f, 0};
      });
      break;
  }
  // Needs all parts and their normals in place; thanks to it the surface formulas above may run in
  // either direction.
  FixWinding(*m);
  m->closed = type != PrimitiveType::Plane && type != PrimitiveType::Quad;
  m->RecalculateBounds();
  return m;
}
}  // namespace

Mesh::~Mesh() {
  // The names belong to the context generation that Bind recorded. In a different one the same
  // numbers could name other objects, so they are dropped without a delete.
  if (gl::Owns(generation_)) {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
  }
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
  // Filled on first request and kept for the program's life. Every caller gets the same mesh, so
  // an edit to one shows wherever that primitive is used.
  static std::map<PrimitiveType, std::shared_ptr<Mesh>> cache;
  auto& slot = cache[type];
  if (!slot) {
    slot = Build(type, 1);
    // Round shapes get a coarse twin for small draws and shadows.
    if (type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder)
      slot->coarse = Build(type, 0);
  }
  return slot;
}

std::shared_ptr<Mesh> Mesh::FromName(std::string_view name) {
  constexpr std::string_view prefix = "primitive:";
  if (name.substr(0, prefix.size()) != prefix) return nullptr;
  // The prefix has matched, so this start is within the string. The names compare exactly, case
  // included, and a bare "primitive:" ends in null.
  const auto n = name.substr(prefix.size());
  static const std::pair<std::string_view, PrimitiveType> names[] = {
      {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
      {"Cube", PrimitiveType::Cube},     {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad}};
  for (auto& [k, t] : names)
    if (k == n) return Primitive(t);
  return nullptr;
}

namespace {
// Calls itself for the coarse twin, lengthening the prefix at each level so that an error names
// the full path, such as "coarse.coarse.indices".
std::shared_ptr<Mesh> MeshFromJson(const Json& j, const std::string& nameForErrors, const std::string& prefix = "") {
  auto m = std::make_shared<Mesh>();
  m->name = nameForErrors;
  auto numbers = [&](const char* key, std::size_t group) {
    std::vector<float> out;
    // A missing list comes back empty, which suits normals and uvs; positions are checked
    // separately below.
    if (!j.contains(key)) return out;
    if (!j[key].is_array() || j[key].size() % group) throw ContentError(nameForErrors, "", prefix + key, "expected a flat list of numbers");
    for (auto& v : j[key]) {
      const auto f = v.is_number() ? FiniteFloat(v) : std::nullopt;
      if (!f) throw ContentError(nameForErrors, "", prefix + key, "expected numbers within the range of a float");
      out.push_back(*f);
    }
    return out;
  };
  const auto p = numbers("positions", 3), n = numbers("normals", 3), uv = numbers("uvs", 2);
  if (p.empty()) throw ContentError(nameForErrors, "", prefix + "positions", "a mesh needs positions");
  for (std::size_t i = 0; i < p.size(); i += 3) m->positions.push_back({p[i], p[i + 1], p[i + 2]});
  for (std::size_t i = 0; i < n.size(); i += 3) m->normals.push_back({n[i], n[i + 1], n[i + 2]});
  for (std::size_t i = 0; i < uv.size(); i += 2) m->uvs.push_back({uv[i], uv[i + 1]});
  if (!j.contains("indices") || !j["indices"].is_array() || j["indices"].size() % 3)
    throw ContentError(nameForErrors, "", prefix + "indices", "expected a list of triangle indices");
  for (auto& v : j["indices"]) {
    // The unsigned test turns away negative and fractional values. RecalculateNormals and the GPU
    // index the vertices without a check, so a bad index has to stop here.
    if (!v.is_number_unsigned() || v.get<std::size_t>() >= m->positions.size())
      throw ContentError(nameForErrors, "", prefix + "indices", "index out of range");
    m->indices.push_back(v.get<std::uint32_t>());
  }
  // Normals that are absent or of the wrong count are replaced as a whole. This has to follow the
  // index loop, since they are summed from the triangles.
  if (m->normals.size() != m->positions.size()) m->RecalculateNormals();
  // Short uv lists are padded with zeros and long ones cut to one per vertex.
  m->uvs.resize(m->positions.size(), Vec2(0));
  m->RecalculateBounds();
  if (j.contains("coarseBelowPixels")) {
    const auto& below = j["coarseBelowPixels"];
    if (!below.is_number() || !FiniteFloat(below) || below.get<float>() <= 0)
      throw ContentError(nameForErrors, "", prefix + "coarseBelowPixels", "expected a number above 0");
    m->coarseBelowPixels = below.get<float>();
  }
  if (j.contains("coarse")) {
    if (!j["coarse"].is_object()) throw ContentError(nameForErrors, "", prefix + "coarse", "expected a mesh object");
    m->coarse = MeshFromJson(j["coarse"], nameForErrors, prefix + "coarse.");
  }
  return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::FromJsonFile(const std::string& path, const std::string& nameForErrors) {
  const Json j = ReadJsonFile(path, nameForErrors);
  return MeshFromJson(j, nameForErrors);
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (auto& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Stored as centre and half size: x from 1 to 5 gives centre 3 and extent 2.
  bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3 a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
    // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so large
    // triangles pull a shared vertex's normal harder than small ones.
    const Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[t + static_cast<std::size_t>(k)]] += n;
  }
  // A vertex that no triangle uses, or whose sum cancels out, gets straight up, as normalising a
  // zero vector would give NaN.
  for (auto& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
  dirty_ = true;
}

int Mesh::Bind() {
  if (!gl::Available() || indices.empty()) return 0;
  // After a change of context the old names mean nothing, so they are forgotten, and dirty_ makes
  // the new buffers get their data.
  if (!gl::Owns(generation_)) {
    vao_ = vbo_ = ibo_ = 0;
    dirty_ = true;
  }
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    generation_ = gl::CurrentGeneration();
  }
  // Bound before the buffers because the vertex array records the index buffer binding and the
  // attribute pointers. Later calls with clean data therefore need only this bind, and the array
  // stays bound for the caller's draw.
  glBindVertexArray(vao_);
  if (dirty_) {
    std::vector<float> data;
    data.reserve(positions.size() * 8);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      // The lists are public and may be shorter than positions, so gaps are filled to keep eight
      // floats a vertex.
      const Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
      const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0);
      data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    // The attribute pointers take whichever array buffer is bound, so vbo_ must still be bound
    // here.
    gl::SetMeshVertexLayout();
    dirty_ = false;
  }
  return static_cast<int>(indices.size());
}

}  // namespace engine

