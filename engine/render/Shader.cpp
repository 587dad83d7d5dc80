/*
 * Looks up shipped shaders by name and compiles their programs on demand, one per variant and GL
 * context. Find makes a shader without touching GL; the first Program call for a variant has
 * StageSource assemble both stage texts and CompileProgram build them. Each variant's slot keeps
 * the program, the context generation it belongs to, a running compile number and the uniform
 * locations found so far. Property ids are shared by all shaders and serve as indices into those
 * location lists.
 */
#include "engine/render/Shader.h"

#include "engine/render/GL.h"

#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/render/GLContext.h"
#include "engine/render/InstanceBuffer.h"

namespace engine {
namespace {

std::uint64_t gCompiles = 0;  // programs compiled (or tried) in this run

// The two directions of one mapping: an id is the index of its name in names, so entries are only
// appended. The transparent comparator lets a string_view be looked up without building a string.
struct PropertyTable {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;
};
PropertyTable& Properties() {
  static PropertyTable table;
  return table;
}

struct ShaderInfo {
  const char* name;
  ShaderState state;
};
// Each row fills ShaderState in the order its fields are declared, and fields left off keep their
// defaults: "sky" stops after castsShadows, "shadow" takes every default. A field inserted in the
// middle of the struct would shift the values of the longer rows.
const std::vector<ShaderInfo>& Table() {
  static const std::vector<ShaderInfo> table = {
      {"lit", {RenderQueue::Geometry, false, true, true, true, false, true, true}},
      {"dissolve", {RenderQueue::Geometry, false, true, true, true, true, false, true}},
      {"grass", {RenderQueue::Geometry, false, true, false, false, false, false, true}},
      {"zone", {RenderQueue::Transparent, true, false, false, false, false, false, true}},
      {"unlit", {RenderQueue::Geometry, false, true, true, true, false, true, true}},
      {"sky", {RenderQueue::Background, false, false, false, false, false}},
      {"ui", {RenderQueue::Overlay, true, false, false, false, false}},
      {"text", {RenderQueue::Transparent, true, false, false, false, false}},
      {"shadow", {}},
      {"post", {RenderQueue::Overlay, false, false, false, false, false}},
  };
  return table;
}

std::string ReadText(const std::filesystem::path& file) {
  try {
    return ReadRegularFile(file);
  } catch (const FileReadError& e) {
    throw ContentError(file.string(), "", "", e.kind() == FileReadError::Kind::Missing ? "missing shader source" : e.what());
  }
}

unsigned CompileStage(GLenum type, const std::string& source, const std::string& name) {
  const unsigned s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zeroed so the message still ends properly if the driver writes no log; longer logs are cut
    // to fit.
    char log[4096] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return s;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  auto& t = Properties();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  // The size before the append is the new id, so ids run 0, 1, 2 without gaps and Location's lists
  // stay compact.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

// An id out of range gives an empty string. The reference points into the names vector, which a
// new name in PropertyToID may move, so use it before registering another.
const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  auto& t = Properties();
  return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(id)] : none;
}

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Shader::Cache() {
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> cache;
  return cache;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (auto& info : Table())
    if (name == info.name) {
      // The constructor is private, which rules out make_shared here.
      auto s = std::shared_ptr<Shader>(new Shader(info.name, info.state));
      cache.emplace(std::string(name), s);
      return s;
    }
  throw ContentError("", "", "", "unknown shader \"" + std::string(name) + "\"");
}

const std::vector<std::string>& Shader::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& info : Table()) n.emplace_back(info.name);
    return n;
  }();
  return names;
}

std::filesystem::path Shader::SourceFolder() {
  if (Engine* e = Engine::TryCurrent()) {
    auto p = e->resources().root() / "shaders";
    // Every stage starts with common.glsl, so a folder without it cannot serve and the source
    // tree's is used instead.
    if (std::filesystem::exists(p / "common.glsl")) return p;
  }
  return std::filesystem::path(FERROLUNE_SOURCE_ASSETS) / "shaders";
}

// The order of the pieces matters: GLSL wants the version line first, and the defines must precede
// the code that tests them. The #line directive restarts numbering, so errors in the stage's own
// file are reported with its own line numbers; it needs common.glsl to end in a newline.
std::string Shader::StageSource(std::string_view name, bool fragment, bool es, int variant) {
  const auto folder = SourceFolder();
  std::string header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                            "precision highp sampler2DShadow;\n#define FERRO_ES 1\n"
                          : "#version 330 core\n";
  header += fragment ? "#define FRAGMENT 1\n" : "#define VERTEX 1\n";
  if (variant & kDissolve) header += "#define FERRO_DISSOLVE 1\n";
  static const char* const kTaps[] = {"0", "1", "4", "9"};
  // The two shadow bits shifted down index kTaps: kShadow4 is 4, 4 >> 1 is 2, giving "4"; no
  // shadow bits give "0", so the macro is always defined.
  header += std::string("#define FERRO_SHADOW_TAPS ") + kTaps[(variant & kShadowMask) >> 1] + "\n";
  if (variant & kMotionBlur) header += "#define FERRO_MOTION_BLUR 1\n";
  if (variant & kDepthOfField) header += "#define FERRO_DEPTH_OF_FIELD 1\n";
  if (variant & kColorAdjust) header += "#define FERRO_COLOR_ADJUST 1\n";
  if (variant & kVignette) header += "#define FERRO_VIGNETTE 1\n";
  if (variant & kNoTexture) header += "#define FERRO_NO_TEXTURE 1\n";
  if (variant & kNoSpecular) header += "#define FERRO_NO_SPECULAR 1\n";
  if (variant & kNoFog) header += "#define FERRO_NO_FOG 1\n";
  if (variant & kInstanced) header += "#define FERRO_INSTANCED 1\n";
  return header + ReadText(folder / "common.glsl") + "#line 1\n" +
         ReadText(folder / (std::string(name) + (fragment ? ".frag" : ".vert")));
}

unsigned CompileProgram(const std::string& vertex, const std::string& fragment, const std::string& name) {
  const unsigned vs = CompileStage(GL_VERTEX_SHADER, vertex, name);
  unsigned fs = 0;
  try {
    fs = CompileStage(GL_FRAGMENT_SHADER, fragment, name);
  } catch (...) {
    // The vertex stage already exists when the fragment stage fails, and nothing else would free
    // it.
    glDeleteShader(vs);
    throw;
  }
  const unsigned p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Attribute bindings take effect only at link time, so all of them must come before
  // glLinkProgram.
  glBindAttribLocation(p, 0, "a_position");
  glBindAttribLocation(p, 1, "a_normal");
  glBindAttribLocation(p, 2, "a_uv");
  glBindAttribLocation(p, 3, "a_color");
  glBindAttribLocation(p, 4, "a_extra");
  static const char* const kInstanceAttributes[] = {"a_model0",        "a_model1",        "a_model2",        "a_model3",
                                                    "a_normalMatrix0", "a_normalMatrix1", "a_normalMatrix2", "a_instanceColor"};
  static_assert(std::size(kInstanceAttributes) == InstanceBuffer::kAttributeCount);
  for (unsigned i = 0; i < InstanceBuffer::kAttributeCount; ++i)
    glBindAttribLocation(p, InstanceBuffer::kFirstAttribute + i, kInstanceAttributes[i]);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  // Mesa keeps its built-in function library (megabytes) until told the compiler may go; a
  // later compile builds it again, which costs less than a frame.
  glReleaseShaderCompiler();
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[4096] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error("shader " + name + " does not link: " + log);
  }
  return p;
}

// Bits beyond the variant range are masked off. Growing the vector moves its entries, so a
// returned reference holds only until a Slot call with a higher variant.
Shader::Compiled& Shader::Slot(int variant) {
  const auto index = static_cast<std::size_t>(variant & (kVariantCount - 1));
  if (index >= compiled_.size()) compiled_.resize(index + 1);
  return compiled_[index];
}

unsigned Shader::Program(int variant) {
  if (!gl::Available()) return 0;
  Compiled& c = Slot(variant);
  // Built in this context already, or failed in it (0): no second try.
  if (gl::Owns(c.generation)) return c.program;
  // Reached on first use or after a context change: old locations belong to a program that is not
  // this context's. The generation is stored before compiling, so if that throws, the slot stays
  // at program 0 and the next call returns it without a retry.
  c.locations.clear();
  c.program = 0;
  c.generation = gl::CurrentGeneration();
#ifdef __EMSCRIPTEN__
  constexpr bool es = true;  // WebGL 2 speaks GLSL ES 3.00
#else
  constexpr bool es = false;
#endif
  c.serial = ++gCompiles;
  c.program = CompileProgram(StageSource(name_, false, es, variant), StageSource(name_, true, es, variant), name_);
  return c.program;
}

std::uint64_t Shader::CompileCount() { return gCompiles; }

// Serials are counted up before they are stored, so with a count of 5 the programs numbered 6 and
// later go and number 5 stays. Slots of another context are left alone, since their program names
// mean nothing in this one.
void Shader::ReleaseCompiledSince(std::uint64_t count) {
  if (!gl::Available()) return;
  for (auto& [name, shader] : Cache())
    for (Compiled& c : shader->compiled_) {
      if (c.serial <= count || !gl::Owns(c.generation)) continue;
      if (c.program) glDeleteProgram(c.program);
      c = Compiled();
    }
}

int Shader::Location(int propertyId, int variant) {
  if (propertyId < 0) return -1;
  // Must run before the list is read, as it empties the list when it compiles anew.
  const unsigned p = Program(variant);
  if (!p) return -1;
  auto& locations = Slot(variant).locations;
  const auto index = static_cast<std::size_t>(propertyId);
  if (index >= locations.size()) locations.resize(index + 1, -2);
  // GL's own answer for an absent uniform is -1, which is cached too; -2 marks entries not asked
  // for yet, so each name is queried once per program.
  if (locations[index] == -2) locations[index] = glGetUniformLocation(p, PropertyName(propertyId).c_str());
  return locations[index];
}

Shader::~Shader() {
  // A program name from another context could belong to a different program in the current one, so
  // only owned programs are deleted.
  for (Compiled& c : compiled_)
    if (c.program && gl::Owns(c.generation)) glDeleteProgram(c.program);
}

}  // namespace engine
