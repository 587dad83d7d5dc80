#pragma once
// Renderers draw their mesh once per material, in material order (so a later material draws
// over an earlier one). materials()/material() hand out this renderer's own instances
// (copied from the shared ones on first use); sharedMaterials() the assets themselves.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  bool castShadows = true;
  bool receiveShadows = true;
  // Below 1 the renderer is drawn see-through at this opacity, after the opaque world and
  // without writing depth (what stands between the camera and the ball fades out).
  float opacity = 1;

  // This renderer's own copies of its materials (made once, on first call).
  const std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material();
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  // Uses these materials as given, in order (no copies are made).
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { SetMaterials(std::move(materials)); }
  void SetMaterial(std::shared_ptr<Material> m);
  void SetSharedMaterial(std::shared_ptr<Material> m) { SetMaterial(std::move(m)); }

  virtual std::shared_ptr<Mesh> DrawMesh() const = 0;
  // World-space bounds of what it draws.
  Bounds bounds() const;

 protected:
  std::vector<std::shared_ptr<Material>> materials_;
  bool instanced_ = false;
  friend void RegisterRenderTypes(class Registry&);
};

// Holds the mesh for a MeshRenderer on the same object.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  // A primitive name ("primitive:Sphere") or a mesh asset path; throws ContentError.
  void SetMeshByName(const std::string& name);
};

class MeshRenderer : public Renderer {
 public:
  // Its own mesh; when null, the MeshFilter's on the same object.
  std::shared_ptr<Mesh> mesh;
  void SetMeshByName(const std::string& name);
  std::shared_ptr<Mesh> DrawMesh() const override;
};

// "primitive:Sphere" or an asset path loaded through Resources.
std::shared_ptr<Mesh> LoadMeshByName(const std::string& name);

}  // namespace engine
