/*
 * Connects the render classes to the engine's content system: component types with the field names
 * scene files use, and asset loaders chosen by file extension. Where the spelling in a file
 * differs from the member's type, a small wrapper struct stands between them: its Codec parses the
 * JSON into the wrapper, and a property setter hands the result to the component. Bad input is
 * reported through ReadContext::Fail, and the code after such calls counts on Fail not returning.
 */
#include "engine/render/RenderTypes.h"

#include <string>

#include "engine/core/Codec.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldText.h"

namespace engine {

// These specialisations stand ahead of the registrations because C++ wants an explicit
// specialisation declared before any use that would instantiate the general template.
template <>
struct EnumNames<CameraClearFlags> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
};
template <>
struct EnumNames<LightType> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Directional"};
};
template <>
struct EnumNames<LightShadows> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"None", "Hard", "Soft"};
};

namespace {

// The index in this array is cast straight to TextAnchor, so the order here has to match the
// enum's values.
constexpr const char* kAnchorNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// Scene-file spellings that need more than a plain value.
struct AnchorValue {
  TextAnchor value = TextAnchor::MiddleCenter;
};
// A layer mask: a number, or a list of layer names from the project settings.
struct LayerMaskValue {
  std::uint32_t value = 0xFFFFFFFFu;
};
// A mesh: "primitive:Cube" or a .mesh asset path.
struct MeshName {
  std::shared_ptr<Mesh> mesh;
};

}  // namespace

template <>
struct Codec<AnchorValue> {
  static void Read(const Json& j, AnchorValue& v, ReadContext& c) {
    if (!j.is_string()) c.Fail("expected an anchor such as \"MiddleCenter\"");
    const std::string name = j.get<std::string>();
    // The bound is the length of kAnchorNames and must change with it. Names match exactly,
    // including case.
    for (int i = 0; i < 9; ++i)
      if (name == kAnchorNames[i]) {
        v.value = static_cast<TextAnchor>(i);
        return;
      }
    c.Fail("unknown anchor \"" + name + "\"");
  }
};

// Builds the mask from either spelling. In a list, each name sets the bit of its layer index:
// names at indices 0 and 3 give 1 | 8 = 9, and repeating a name changes nothing.
template <>
struct Codec<LayerMaskValue> {
  static void Read(const Json& j, LayerMaskValue& v, ReadContext& c) {
    if (j.is_number_integer()) {
      const auto n = j.get<long long>();
      // Read as 64 bits so that the range can be tested before narrowing. The one negative number
      // accepted is -1, meaning all layers.
      if (n < -1 || n > 0xFFFFFFFFLL) c.Fail("a layer mask is a 32-bit number");
      v.value = n == -1 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n);
      return;
    }
    if (!j.is_array()) c.Fail("expected a layer mask number or a list of layer names");
    Engine* engine = Engine::TryCurrent();
    // The default has every bit set, so it must be cleared before names are added. An empty list
    // therefore selects no layer at all.
    v.value = 0;
    for (const Json& name : j) {
      if (!name.is_string()) c.Fail("expected layer names");
      // Layer names come from the project, so without a current engine every name counts as
      // unknown.
      const int layer = engine ? engine->project().LayerIndex(name.get<std::string>()) : -1;
      if (layer < 0) c.Fail("unknown layer \"" + name.get<std::string>() + "\"");
      v.value |= 1u << layer;
    }
  }
};

// Resolves a mesh in three steps: null means no mesh, then the built-in primitives are tried, then
// the name is loaded as an asset.
template <>
struct Codec<MeshName> {
  static void Read(const Json& j, MeshName& v, ReadContext& c) {
    v.mesh.reset();
    if (j.is_null()) return;
    if (!j.is_string()) c.Fail("expected a mesh: \"primitive:Cube\" or a .mesh asset path");
    const std::string name = j.get<std::string>();
    // Components naming the same primitive get the same Mesh object, so editing it through one
    // changes them all.
    if ((v.mesh = Mesh::FromName(name))) return;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It gives a mistyped primitive the list of valid names instead of a failed asset load.
    if (name.rfind("primitive:", 0) == 0)
      c.Fail("unknown primitive \"" + name + "\" (Sphere, Capsule, Cylinder, Cube, Plane, Quad)");
    try {
      // This branch needs c.resources to be set; null and primitive meshes do without it.
      v.mesh = c.resources->Load<Mesh>(name);
    } catch (const ContentError& e) {
      // Reported again through this context, so the failure is tied to the file that names the
      // mesh and not just to the mesh asset.
      c.Fail(e.what());
    }
  }
};

// CreateRenderer calls this only when Camera is not registered yet, so Camera's entry stands for
// the whole set: register all of these types together.
void RegisterRenderTypes(Registry& registry) {
  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("fitAspect", &Camera::fitAspect)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Property<LayerMaskValue>("cullingMask", [](Camera& cam, const LayerMaskValue& m) { cam.cullingMask = m.value; })
      .Field("depth", &Camera::depth)
      .Field("targetTexture", &Camera::targetTexture)
      .Field("allowPostProcessing", &Camera::allowPostProcessing);

  registry.Register<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);

  registry.Register<MeshFilter>("MeshFilter")
      .Property<MeshName>("mesh", [](MeshFilter& f, const MeshName& m) { f.mesh = m.mesh; });

  registry.Register<Renderer>("Renderer")
      .Field("castShadows", &Renderer::castShadows)
      .Field("receiveShadows", &Renderer::receiveShadows)
      .Property<std::vector<std::shared_ptr<Material>>>(
          "materials", [](Renderer& r, const std::vector<std::shared_ptr<Material>>& m) { r.SetMaterials(m); })
      .Property<std::shared_ptr<Material>>("material", [](Renderer& r, const std::shared_ptr<Material>& m) {
        // The single form goes through SetMaterials too, as a list of one.
        r.SetMaterials({m});
      });
  registry.Register<MeshRenderer, Renderer>("MeshRenderer")
      .Property<MeshName>("mesh", [](MeshRenderer& r, const MeshName& m) { r.mesh = m.mesh; });

  registry.Register<WorldText>("WorldText")
      .Field("text", &WorldText::text)
      .Field("fontSize", &WorldText::fontSize)
      .Field("characterSize", &WorldText::characterSize)
      .Field("color", &WorldText::color)
      .Property<AnchorValue>("anchor", [](WorldText& t, const AnchorValue& a) { t.anchor = a.value; })
      .Property<AnchorValue>("alignment", [](WorldText& t, const AnchorValue& a) { t.alignment = a.value; })
      .Field("bold", &WorldText::bold);

  registry.Register<PostProcessVolume>("PostProcessVolume")
      .Field("isGlobal", &PostProcessVolume::isGlobal)
      .Field("weight", &PostProcessVolume::weight)
      .Field("priority", &PostProcessVolume::priority)
      .Field("profile", &PostProcessVolume::profile);

  using E = Environment;
  // These values sit inside the nested settings struct, which a plain pointer to a member of
  // Environment cannot reach, hence a setter for each.
  registry.Register<Environment>("Environment")
      .Property<Color>("ambientLight", [](E& e, const Color& v) { e.settings.ambientLight = v; })
      .Property<bool>("fog", [](E& e, const bool& v) { e.settings.fog = v; })
      .Property<Color>("fogColor", [](E& e, const Color& v) { e.settings.fogColor = v; })
      .Property<float>("fogDensity", [](E& e, const float& v) { e.settings.fogDensity = v; })
      .Property<Color>("skyTopColor", [](E& e, const Color& v) { e.settings.skyTopColor = v; })
      .Property<Color>("skyHorizonColor", [](E& e, const Color& v) { e.settings.skyHorizonColor = v; })
      .Property<Color>("skyBottomColor", [](E& e, const Color& v) { e.settings.skyBottomColor = v; })
      .Property<float>("skyExponent", [](E& e, const float& v) { e.settings.skyExponent = v; });
}

namespace {

// Every key is optional: {"width": 512} gives a 512 x 256 texture with depth 24, and an empty
// object gives 256 x 256.
std::shared_ptr<RenderTexture> ReadRenderTexture(const std::filesystem::path& file, const std::string& path) {
  const Json j = ReadJsonFile(file, path);
  ReadContext c;
  c.file = path;
  if (!j.is_object()) c.Fail("a render texture is a JSON object {\"width\": 256, \"height\": 256}");
  int width = 256, height = 256, depth = 24;
  for (auto it = j.begin(); it != j.end(); ++it) {
    c.field = it.key();
    if (it.key() == "width") Codec<int>::Read(it.value(), width, c);
    else if (it.key() == "height") Codec<int>::Read(it.value(), height, c);
    else if (it.key() == "depth") Codec<int>::Read(it.value(), depth, c);
    else c.Fail("unknown field");
  }
  // Cleared so that a size error is not pinned on whichever key happened to be read last.
  c.field.clear();
  // Checked after the loop because keys may come in any order, and before the texture is
  // constructed with these sizes.
  if (width < 1 || height < 1 || width > 8192 || height > 8192) c.Fail("width and height must lie in 1 … 8192");
  auto rt = std::make_shared<RenderTexture>(width, height, depth);
  rt->SetName(path);
  return rt;
}

}  // namespace

// Some of these loaders capture resources by reference, so it has to outlive them.
void RegisterRenderLoaders(Resources& resources) {
  resources.RegisterLoader<Material>({".mat"}, [&resources](const std::filesystem::path& f, const std::string& p) {
    return Material::FromJson(ReadJsonFile(f, p), resources, p);
  });
  resources.RegisterLoader<RenderTexture>({".rendertexture"}, ReadRenderTexture);
  // A render texture named where a texture is expected is the same object as the camera's.
  resources.RegisterLoader<Texture>({".png", ".jpg", ".jpeg", ".tga", ".bmp", ".rendertexture"},
                                    [&resources](const std::filesystem::path& f, const std::string& p) -> std::shared_ptr<Texture> {
                                      // Goes back through resources instead of parsing the file
                                      // here, which would make a second object. The lambda spells
                                      // out its return type because this branch yields a pointer
                                      // to the derived class.
                                      if (f.extension() == ".rendertexture") return resources.Load<RenderTexture>(p);
                                      return Texture::LoadFile(f, p);
                                    });
  resources.RegisterLoader<Mesh>({".mesh"}, [](const std::filesystem::path& f, const std::string& p) {
    return Mesh::FromJsonFile(f.string(), p);
  });
  RegisterPostProcessLoader(resources);
  // Covers callers that register the loaders on their own; CreateRenderer configures the presets
  // itself right after this call.
  if (Engine* e = Engine::TryCurrent()) QualitySettings::Configure(e->project().qualityLevels);
}

}  // namespace engine
