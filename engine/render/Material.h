#pragma once
// A shader and its named properties (floats, colours, vectors, textures). Copyable, so a
// renderer can hold its own instance: std::make_shared<Material>(*shared).
// Assets: .mat JSON files {"shader": "lit", "properties": {"_Color": [1,0,0,1], ...}}.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Resources;

class Material {
 public:
  using Value = std::variant<float, Vec4, std::shared_ptr<Texture>>;

  explicit Material(std::shared_ptr<Shader> shader);
  explicit Material(std::string_view shaderName);
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  // Reads a material description; throws ContentError naming file and property on errors.
  static std::shared_ptr<Material> FromJson(const Json& j, Resources& resources, const std::string& file);

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> s) { shader_ = std::move(s); }
  std::string name;
  int renderQueue = -1;  // -1: the shader's queue
  int RenderQueueValue() const;

  void SetFloat(int id, float v) { props_[id] = v; }
  void SetColor(int id, const Color& c) { props_[id] = c.ToVec4(); }
  void SetVector(int id, const Vec4& v) { props_[id] = v; }
  void SetTexture(int id, std::shared_ptr<Texture> t) { props_[id] = std::move(t); }
  void SetFloat(std::string_view n, float v) { SetFloat(Shader::PropertyToID(n), v); }
  void SetColor(std::string_view n, const Color& c) { SetColor(Shader::PropertyToID(n), c); }
  void SetVector(std::string_view n, const Vec4& v) { SetVector(Shader::PropertyToID(n), v); }
  void SetTexture(std::string_view n, std::shared_ptr<Texture> t) { SetTexture(Shader::PropertyToID(n), std::move(t)); }

  // Missing properties read as 0, clear, zero or null.
  float GetFloat(int id) const;
  Color GetColor(int id) const;
  Vec4 GetVector(int id) const;
  std::shared_ptr<Texture> GetTexture(int id) const;
  float GetFloat(std::string_view n) const { return GetFloat(Shader::PropertyToID(n)); }
  Color GetColor(std::string_view n) const { return GetColor(Shader::PropertyToID(n)); }
  Vec4 GetVector(std::string_view n) const { return GetVector(Shader::PropertyToID(n)); }
  std::shared_ptr<Texture> GetTexture(std::string_view n) const { return GetTexture(Shader::PropertyToID(n)); }
  bool HasProperty(int id) const { return props_.count(id) != 0; }
  bool HasProperty(std::string_view n) const { return HasProperty(Shader::PropertyToID(n)); }

  // Unity's shorthand for "_Color" and "_MainTex".
  Color color() const { return GetColor(Shader::PropertyToID("_Color")); }
  void SetColor(const Color& c) { SetColor(Shader::PropertyToID("_Color"), c); }

  const std::map<int, Value>& properties() const { return props_; }

 private:
  void SetDefaults();
  std::shared_ptr<Shader> shader_;
  std::map<int, Value> props_;
};

}  // namespace engine
