#pragma once
// A shader program by name ("lit", "dissolve", "grass", "zone", "unlit", "sky", "ui", "text")
// with its render state. Sources live in assets/shaders/<name>.vert and .frag, written once
// for GLSL 3.30 core and GLSL ES 3.00 (the version line is added when compiling).
// Property names map to integer identifiers once, for the whole run.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RenderQueue { Background = 1000, Geometry = 2000, Transparent = 3000, Overlay = 4000 };

struct ShaderState {
  RenderQueue queue = RenderQueue::Geometry;
  bool blend = false;      // alpha blending
  bool zWrite = true;
  bool cull = true;        // back faces culled
  bool castsShadows = true;
  bool dissolveMask = false;  // clips every pass of its renderer (the dissolve overlay)
  bool omitsUnused = false;   // compiled without the texture, specular or fog a draw does not use (lit, unlit)
  bool instances = false;     // has a form that draws many renderers of one mesh at once (kInstanced)
};

class Shader {
 public:
  // The id of a property name; the same name always gives the same id.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);

  // A shipped shader by name (cached); throws ContentError for an unknown name.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Names of every shader we ship.
  static const std::vector<std::string>& Names();
  // The folder the sources are read from: <assets>/shaders of the running engine, else the
  // source tree's assets.
  static std::filesystem::path SourceFolder();
  // Compiled forms of one shader: bits that switch optional code on.
  enum Variant : int {
    kPlain = 0,
    kDissolve = 1,    // the dissolve cut (FERRO_DISSOLVE): only renderers under a dissolve overlay
    kShadow1 = 2,     // shadows with 1, 4 or 9 filtered taps (FERRO_SHADOW_TAPS)
    kShadow4 = 4,
    kShadow9 = 6,
    kShadowMask = 6,
    kMotionBlur = 8,  // the post-processing effects of the chain
    kDepthOfField = 16,
    kColorAdjust = 32,
    kVignette = 64,
    kNoTexture = 128,   // code left out for the same picture (FERRO_NO_TEXTURE, _NO_SPECULAR,
    kNoSpecular = 256,  // _NO_FOG): no texture read for a material without one, no highlight at
    kNoFog = 512,       // no gloss, no fog in a scene without it
    kInstanced = 1024,  // model, normal matrix and colour per instance (FERRO_INSTANCED)
    kFull = kDissolve | kShadow9 | kMotionBlur | kDepthOfField | kColorAdjust | kVignette,
    kVariantCount = 2048,
  };
  static int ShadowVariant(int taps) { return taps <= 0 ? kPlain : taps == 1 ? kShadow1 : taps <= 4 ? kShadow4 : kShadow9; }
  // The source text of one stage with the version header for desktop or ES.
  static std::string StageSource(std::string_view name, bool fragment, bool es, int variant = kFull);

  const std::string& name() const { return name_; }
  const ShaderState& state() const { return state_; }

  // The GL program of a variant in the current context, compiling on first use; 0 without
  // GL. Throws std::runtime_error with the compiler log when compiling fails (or a source
  // is missing), and returns 0 afterwards in that context without trying again.
  unsigned Program(int variant = kPlain);
  // Uniform location of a property (or a built-in uniform name) in a variant; -1 if absent.
  int Location(int propertyId, int variant = kPlain);
  int Location(std::string_view uniform, int variant = kPlain) { return Location(PropertyToID(uniform), variant); }

  // Programs compiled so far in this run, of every shader. A one-off render (a picture made
  // once and kept as a texture) takes the count before it and hands ReleaseCompiledSince the
  // count: the programs only it needed are deleted, and with them what the driver built for
  // them, instead of staying for the rest of the run. A later draw compiles them again.
  static std::uint64_t CompileCount();
  static void ReleaseCompiledSince(std::uint64_t count);

  ~Shader();

 private:
  Shader(std::string name, ShaderState state) : name_(std::move(name)), state_(state) {}
  std::string name_;
  ShaderState state_;
  struct Compiled {
    unsigned program = 0;
    std::uint64_t generation = 0;
    std::uint64_t serial = 0;    // CompileCount() once it was compiled
    std::vector<int> locations;  // by property id; -2: not looked up yet
  };
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Cache();
  Compiled& Slot(int variant);
  std::vector<Compiled> compiled_;  // by variant, grown on use
};

// Compiles and links a program from two stage sources; throws std::runtime_error with the log.
unsigned CompileProgram(const std::string& vertex, const std::string& fragment, const std::string& nameForErrors);

}  // namespace engine
