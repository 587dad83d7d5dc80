/*
 * Settles which mesh and materials a renderer draws with, and works out its world bounds. Material
 * slots hold what was assigned until materials() swaps them in place for private copies; assigning
 * again clears that state. Meshes are found by name, as a primitive or through the current
 * engine's Resources.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  if (!instanced_) {
    for (auto& m : materials_)
      if (m) m = std::make_shared<Material>(*m);
    instanced_ = true;
  }
  return materials_;
}

std::shared_ptr<Material> Renderer::material() {
  auto& m = materials();
  return m.empty() ? nullptr : m[0];
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  instanced_ = false;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = std::move(m);
  instanced_ = false;
}

Bounds Renderer::bounds() const {
  auto mesh = DrawMesh();
  if (!mesh) return {transform().position(), Vec3(0)};
  const Bounds local = mesh->bounds();
  const Mat4 m = transform().localToWorldMatrix();
  const Vec3 c = Vec3(m * Vec4(local.center, 1));
  // Each world axis sums the absolute shares of the three local axes, which gives the box around
  // the rotated box: extents (1, 1, 1) turned 45 degrees about Y become about (1.41, 1, 1.41).
  Vec3 e(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * local.extents[j];
  return {c, e};
}

std::shared_ptr<Mesh> LoadMeshByName(const std::string& name) {
  if (auto m = Mesh::FromName(name)) return m;
  // A misspelt primitive stops here, so it is not looked up as an asset path.
  if (name.rfind("primitive:", 0) == 0) throw ContentError("unknown primitive \"" + name + "\"");
  Engine* e = Engine::TryCurrent();
  if (!e) throw ContentError("no engine to load the mesh \"" + name + "\"");
  return e->resources().Load<Mesh>(name);
}

void MeshFilter::SetMeshByName(const std::string& name) { mesh = LoadMeshByName(name); }
void MeshRenderer::SetMeshByName(const std::string& name) { mesh = LoadMeshByName(name); }

std::shared_ptr<Mesh> MeshRenderer::DrawMesh() const {
  if (mesh) return mesh;
  if (auto* f = gameObject().GetComponent<MeshFilter>()) return f->mesh;
  return nullptr;
}

}  // namespace engine
