/*
 * Keeps property values of every type in one map keyed by property id, and reads them back with a
 * fixed answer when the id is absent or holds another type. Construction fills in defaults chosen
 * by the shader's name, and FromJson then writes a file's values over them through the same
 * setters. A copied material has its own map but shares the shader and textures it points to.
 */
#include "engine/render/Material.h"

#include "engine/core/ContentError.h"
#include "engine/core/Resources.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) { SetDefaults(); }
Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

// Runs only during construction: SetShader swaps the shader and leaves the values alone. _Color
// comes before the null check, so a material without a shader still has one, and the grass and
// zone branches replace it.
void Material::SetDefaults() {
  SetColor("_Color", Color::White());
  if (!shader_) return;
  const std::string& n = shader_->name();
  if (n == "lit" || n == "dissolve") SetFloat("_Glossiness", 0.25f);
  if (n == "lit") SetFloat("_WorldTiling", 0.0f);
  if (n == "dissolve") {
    SetFloat("_Dissolve", 1.5f);
    SetColor("_EdgeColor", {1.0f, 0.55f, 0.15f, 1.0f});
    SetFloat("_EdgeWidth", 0.12f);
    SetFloat("_NoiseScale", 4.0f);
  } else if (n == "grass") {
    SetColor("_Color", {0.45f, 0.72f, 0.38f, 1});
    SetColor("_TipColor", {0.78f, 0.92f, 0.55f, 1});
    SetVector("_playerPos", {0, -10000, 0, 0});
    SetFloat("_BendRadius", 1.2f);
    SetFloat("_BendStrength", 0.9f);
  } else if (n == "zone") {
    SetColor("_Color", {1.0f, 0.35f, 0.35f, 0.35f});
  }
}

int Material::RenderQueueValue() const {
  // Any negative value counts as unset, while 0 is a real override.
  if (renderQueue >= 0) return renderQueue;
  return shader_ ? static_cast<int>(shader_->state().queue) : static_cast<int>(RenderQueue::Geometry);
}

float Material::GetFloat(int id) const {
  auto it = props_.find(id);
  if (it == props_.end()) return 0;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return 0;
}

// A float widens into x, so 0.25 reads as (0.25, 0, 0, 0). GetFloat does not convert the other
// way: a vector reads as 0 there.
Vec4 Material::GetVector(int id) const {
  auto it = props_.find(id);
  if (it == props_.end()) return {0, 0, 0, 0};
  if (auto* v = std::get_if<Vec4>(&it->second)) return *v;
  if (auto* f = std::get_if<float>(&it->second)) return {*f, 0, 0, 0};
  return {0, 0, 0, 0};
}

Color Material::GetColor(int id) const {
  if (!HasProperty(id)) return Color::Clear();
  const Vec4 v = GetVector(id);
  return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
  auto it = props_.find(id);
  if (it == props_.end()) return nullptr;
  if (auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
  return nullptr;
}

std::shared_ptr<Material> Material::FromJson(const Json& j, Resources& resources, const std::string& file) {
  if (!j.is_object()) throw ContentError(file, "", "", "a material is a JSON object");
  // Unknown keys fail the load, so a misspelt field is reported instead of ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "shader" && it.key() != "properties" && it.key() != "renderQueue" && it.key() != "name")
      throw ContentError(file, "", it.key(), "unknown field");
  if (!j.contains("shader") || !j["shader"].is_string()) throw ContentError(file, "", "shader", "expected a shader name");
  std::shared_ptr<Shader> shader;
  try {
    shader = Shader::Find(j["shader"].get<std::string>());
  } catch (const ContentError& e) {
    // Rethrown so that the error names this file and field, with the first message kept as its
    // text.
    throw ContentError(file, "", "shader", e.what());
  }
  // The constructor has already set the defaults, so a file lists only what differs: a lit
  // material without _Glossiness keeps 0.25.
  auto m = std::make_shared<Material>(shader);
  m->name = j.value("name", std::filesystem::path(file).stem().string());
  if (j.contains("renderQueue")) {
    if (!j["renderQueue"].is_number_integer()) throw ContentError(file, "", "renderQueue", "expected a whole number");
    m->renderQueue = j["renderQueue"].get<int>();
  }
  if (j.contains("properties")) {
    const Json& props = j["properties"];
    if (!props.is_object()) throw ContentError(file, "", "properties", "expected an object");
    for (auto it = props.begin(); it != props.end(); ++it) {
      const std::string field = "properties." + it.key();
      const Json& v = it.value();
      if (v.is_number()) {
        const auto f = FiniteFloat(v);
        if (!f) throw ContentError(file, "", field, v.dump() + " is beyond the range of a float");
        m->SetFloat(it.key(), *f);
      } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Three numbers leave w at 1, so [1, 0, 0] becomes (1, 0, 0, 1), an opaque colour.
        Vec4 out{0, 0, 0, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
          const auto f = v[i].is_number() ? FiniteFloat(v[i]) : std::nullopt;
          if (!f) throw ContentError(file, "", field, "expected numbers within the range of a float");
          out[static_cast<int>(i)] = *f;
        }
        m->SetVector(it.key(), out);
      } else if (v.is_string()) {
        try {
          m->SetTexture(it.key(), resources.Load<Texture>(v.get<std::string>()));
        } catch (const ContentError& e) {
          throw ContentError(file, "", field, e.what());
        }
      } else {
        throw ContentError(file, "", field, "expected a number, 3 or 4 numbers, or a texture path");
      }
    }
  }
  return m;
}

}  // namespace engine
