#include "engine/render/GLRenderer.h"

#include "engine/render/GL.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLSetup.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldText.h"

namespace engine {

// The uniforms every scene shader gets once per camera pass.
struct FrameData {
  Mat4 viewProj{1};
  Vec3 cameraPos{0};
  float time = 0;
  Vec3 lightDir{0, -1, 0};
  Vec3 lightColor{0};
  Vec3 ambient{0};
  Vec4 fog{0};
  Mat4 shadowMatrix{1};
  float shadowStrength = 0;
  int shadowSamples = 1;
  Vec2 shadowTexel{0};
  int pass = 0;
};

namespace {

// Left-handed world and view space to GL's right-handed eye space.
const Mat4 kFlipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));

// Uniform and property ids, looked up once.
struct Ids {
  int model = Shader::PropertyToID("u_model");
  int normalMatrix = Shader::PropertyToID("u_normalMatrix");
  int viewProj = Shader::PropertyToID("u_viewProj");
  int cameraPos = Shader::PropertyToID("u_cameraPos");
  int time = Shader::PropertyToID("u_time");
  int lightDir = Shader::PropertyToID("u_lightDir");
  int lightColor = Shader::PropertyToID("u_lightColor");
  int ambient = Shader::PropertyToID("u_ambient");
  int fog = Shader::PropertyToID("u_fog");
  int shadowMatrix = Shader::PropertyToID("u_shadowMatrix");
  int shadowTexel = Shader::PropertyToID("u_shadowTexel");
  int shadowMap = Shader::PropertyToID("u_shadowMap");
  int shadowStrength = Shader::PropertyToID("u_shadowStrength");
  int dissolve = Shader::PropertyToID("u_dissolve");
  int dissolveEdgeColor = Shader::PropertyToID("u_dissolveEdgeColor");
  int dissolveEdgeWidth = Shader::PropertyToID("u_dissolveEdgeWidth");
  int dissolveScale = Shader::PropertyToID("u_dissolveScale");
  int mainTex = Shader::PropertyToID("_MainTex");
  int glossiness = Shader::PropertyToID("_Glossiness");
  int color = Shader::PropertyToID("_Color");
  int dissolveProp = Shader::PropertyToID("_Dissolve");
  int edgeColorProp = Shader::PropertyToID("_EdgeColor");
  int edgeWidthProp = Shader::PropertyToID("_EdgeWidth");
  int noiseProp = Shader::PropertyToID("_NoiseScale");
};
const Ids& ID() {
  static const Ids ids;
  return ids;
}

void SetMat4(Shader& s, int id, const Mat4& m, int variant = 0) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec4(Shader& s, int id, const Vec4& v, int variant = 0) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
}
void SetVec3(Shader& s, int id, const Vec3& v, int variant = 0) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
}
void SetVec2(Shader& s, int id, const Vec2& v, int variant = 0) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform2fv(loc, 1, glm::value_ptr(v));
}
void SetFloat(Shader& s, int id, float v, int variant = 0) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform1f(loc, v);
}
void SetInt(Shader& s, int id, int v, int variant = 0) {
  const int loc = s.Location(id, variant);
  if (loc >= 0) glUniform1i(loc, v);
}
// By name, for the few uniforms set once a frame.
void SetMat4(Shader& s, const char* name, const Mat4& m, int variant = 0) { SetMat4(s, Shader::PropertyToID(name), m, variant); }
void SetVec4(Shader& s, const char* name, const Vec4& v, int variant = 0) { SetVec4(s, Shader::PropertyToID(name), v, variant); }
void SetVec3(Shader& s, const char* name, const Vec3& v, int variant = 0) { SetVec3(s, Shader::PropertyToID(name), v, variant); }
void SetVec2(Shader& s, const char* name, const Vec2& v, int variant = 0) { SetVec2(s, Shader::PropertyToID(name), v, variant); }
void SetFloat(Shader& s, const char* name, float v, int variant = 0) { SetFloat(s, Shader::PropertyToID(name), v, variant); }
void SetInt(Shader& s, const char* name, int v, int variant = 0) { SetInt(s, Shader::PropertyToID(name), v, variant); }

constexpr int kShadowUnit = 7;

// Binds a program and, once per camera pass, its frame uniforms.
// False when the program cannot be had (its failure was reported when it first failed).
bool UseFrame(Shader& s, int variant, const FrameData& f, std::vector<std::pair<unsigned, int>>& stamps) {
  const unsigned program = s.Program(variant);
  if (!program) return false;
  glUseProgram(program);
  auto it = std::find_if(stamps.begin(), stamps.end(), [program](auto& p) { return p.first == program; });
  if (it == stamps.end()) {
    stamps.emplace_back(program, 0);
    it = stamps.end() - 1;
  }
  if (it->second == f.pass) return true;
  it->second = f.pass;
  const Ids& id = ID();
  SetMat4(s, id.viewProj, f.viewProj, variant);
  SetVec3(s, id.cameraPos, f.cameraPos, variant);
  SetFloat(s, id.time, f.time, variant);
  SetVec3(s, id.lightDir, f.lightDir, variant);
  SetVec3(s, id.lightColor, f.lightColor, variant);
  SetVec3(s, id.ambient, f.ambient, variant);
  SetVec4(s, id.fog, f.fog, variant);
  SetMat4(s, id.shadowMatrix, f.shadowMatrix, variant);
  SetVec2(s, id.shadowTexel, f.shadowTexel, variant);
  SetInt(s, id.shadowMap, kShadowUnit, variant);
  return true;
}

void ApplyMaterial(Shader& s, int variant, const Material& m, unsigned whiteTexture) {
  int unit = 1;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  if (int loc = s.Location(ID().mainTex, variant); loc >= 0) glUniform1i(loc, 0);
  for (auto& [id, value] : m.properties()) {
    const int loc = s.Location(id, variant);
    if (loc < 0) continue;
    if (auto* f = std::get_if<float>(&value)) {
      glUniform1f(loc, *f);
    } else if (auto* v = std::get_if<Vec4>(&value)) {
      glUniform4fv(loc, 1, glm::value_ptr(*v));
    } else if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) {
      if (!*t) continue;
      // _MainTex on unit 0; other textures from unit 1 up, below the shadow map's.
      const int u = id == ID().mainTex ? 0 : unit++;
      if (u >= kShadowUnit) continue;
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
      glBindTexture(GL_TEXTURE_2D, (*t)->GLHandle());
      glUniform1i(loc, u);
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

// What a lit or unlit draw leaves out of its shader for the same picture: the texture read of
// a material without a texture (it reads white), the highlight at no gloss, the fog of a
// scene without fog. Software rasterisers pay for every line of a shader, whatever it adds.
int OmittedFeatures(const Material& m, const Vec4& fog) {
  int v = 0;
  if (!m.GetTexture(ID().mainTex)) v |= Shader::kNoTexture;  // white
  if (m.GetFloat(ID().glossiness) == 0.0f) v |= Shader::kNoSpecular;
  if (fog.w <= 0.0f) v |= Shader::kNoFog;
  return v;
}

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
std::array<Vec3, 8> Corners(const Vec3& lo, const Vec3& hi) {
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

// The world box of a local box under a model matrix.
void WorldBox(const Mat4& m, const Bounds& local, Vec3& center, Vec3& extents) {
  center = Vec3(m * Vec4(local.center, 1));
  extents = Vec3(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) extents[i] += std::abs(m[j][i]) * local.extents[j];
}

struct Dissolve {
  bool on = false;
  float value = 1.5f;
  Vec4 edgeColor{1, 0.55f, 0.15f, 1};
  float edgeWidth = 0.12f;
  float scale = 4;
};

// The dissolve of a renderer whose materials include a dissolve overlay: it cuts every pass.
Dissolve DissolveOf(const Renderer& r) {
  Dissolve d;
  const Ids& id = ID();
  for (auto& m : r.sharedMaterials())
    if (m && m->shader() && m->shader()->state().dissolveMask) {
      d.on = true;
      d.value = m->GetFloat(id.dissolveProp);
      if (m->HasProperty(id.edgeColorProp)) d.edgeColor = m->GetVector(id.edgeColorProp);
      if (m->HasProperty(id.edgeWidthProp)) d.edgeWidth = m->GetFloat(id.edgeWidthProp);
      if (m->HasProperty(id.noiseProp)) d.scale = m->GetFloat(id.noiseProp);
      break;
    }
  return d;
}

}  // namespace

// One mesh draw: a renderer's mesh with one of its materials.
struct GLRenderer::DrawItem {
  Renderer* renderer;
  Mesh* mesh;        // for the camera: the coarse twin when it covers few pixels
  Mesh* shadowMesh;
  Material* material;
  Mat4 model;
  Vec3 center, extents;  // world box
  int queue;
  int order;       // submission order: renderer, then material index
  float distance;  // from the camera, along its forward
  Dissolve dissolve;
  bool transparent;
};

namespace {

// A software rasteriser bins a pass's draws on this thread and starts shading them only when
// they are flushed: sent on in runs of this many, the first run is shaded while the next
// ones are submitted. Shorter runs cost more in per-run overhead than they overlap.
constexpr int kSoftwareFlushEvery = 12;

void SetBlend(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

}  // namespace

GLRenderer::GLRenderer(Window& window) : window_(window) {
  gl::BeginContext();
  // Mesa's software rasterisers allocate and free large vertex buffers on every draw; with
  // glibc's default trim threshold that memory goes back to the system and is faulted in
  // again each frame, which doubles the frame time. Keep it in the heap instead.
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
    const std::string renderer = name;
    if (renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos) {
      mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
      mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
      flushEvery_ = kSoftwareFlushEvery;
    }
  }
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei stride = 16 * sizeof(float);
  const int sizes[] = {3, 3, 2, 4, 4};
  std::size_t offset = 0;
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[i]);
  }
  glGenVertexArrays(1, &textVao_);
  glGenBuffers(1, &textVbo_);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
  gl::SetMeshVertexLayout();
  glBindVertexArray(0);
  white_ = Texture::Solid(Color::White());
  white_->mipmaps = false;
}

GLRenderer::~GLRenderer() {
  DestroyTarget(scene_);
  DestroyTarget(frame_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteVertexArrays(1, &textVao_);
  glDeleteBuffers(1, &textVbo_);
  white_.reset();
  skyGradient_.reset();
  gl::EndContext();
}

void GLRenderer::DestroyTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteTextures(1, &t.depth);
  t = {};
}

void GLRenderer::EnsureTarget(Target& t, int w, int h, bool withDepth) {
  if (t.fbo && t.width == w && t.height == h && (t.depth != 0) == withDepth) return;
  DestroyTarget(t);
  t.width = w;
  t.height = h;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::SetSampling(GL_NEAREST, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  }
}

void GLRenderer::EnsureShadowMap(int size) {
  if (shadowFbo_ && shadowSize_ == size) return;
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  shadowSize_ = size;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // 16 bits resolve the light's depth range to millimetres and halve what every shadow tap
  // reads and every caster writes.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffers(0, nullptr);
  glReadBuffer(GL_NONE);
}

void GLRenderer::BeginFrame(int width, int height, bool postProcessing, bool keepFrame) {
  screenW_ = std::max(width, 1);
  screenH_ = std::max(height, 1);
  const float scale = QualitySettings::renderScale();
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenW_) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenH_) * scale)));
  // A window's frame that need not be read back is drawn straight into the window; at full
  // scale without effects the 3D view is drawn straight into the frame. No copies then.
  const glm::ivec2 drawable = window_.DrawableSize();
  toWindow_ = !keepFrame && !window_.headless() && drawable.x == screenW_ && drawable.y == screenH_;
  windowTarget_ = {0, 0, 0, screenW_, screenH_};
  direct_ = sw == screenW_ && sh == screenH_ && !postProcessing;
  if (direct_) DestroyTarget(scene_);
  else EnsureTarget(scene_, sw, sh, true);
  if (toWindow_) DestroyTarget(frame_);
  else EnsureTarget(frame_, screenW_, screenH_, direct_);
  // Cleared to black by the first camera that does not clear it itself, or at the end.
  sceneNeedsClear_ = true;
  begun_ = true;
  stats_ = {};
}

void GLRenderer::ClearScene() {
  const Target& scene = Scene();
  glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  glViewport(0, 0, scene.width, scene.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  sceneNeedsClear_ = false;
}

// The sky's colours by the height of the view direction, −1 (straight down) to 1 (up): the
// horizon colour at 0, the top colour above along the sky's exponent, the bottom one below.
void GLRenderer::BakeSkyGradient(const EnvironmentSettings& env) {
  const std::array<float, 10> key{env.skyTopColor.r,     env.skyTopColor.g,     env.skyTopColor.b,
                                  env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b,
                                  env.skyBottomColor.r,  env.skyBottomColor.g,  env.skyBottomColor.b,
                                  env.skyExponent};
  if (skyGradient_ && key == skyGradientKey_) return;
  skyGradientKey_ = key;
  constexpr int kSize = 1024;
  std::vector<std::uint8_t> rgba(kSize * 4);
  const Vec3 top(env.skyTopColor.r, env.skyTopColor.g, env.skyTopColor.b);
  const Vec3 horizon(env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b);
  const Vec3 bottom(env.skyBottomColor.r, env.skyBottomColor.g, env.skyBottomColor.b);
  for (int i = 0; i < kSize; ++i) {
    const float y = (static_cast<float>(i) + 0.5f) / kSize * 2.0f - 1.0f;
    const Vec3 c = y >= 0 ? glm::mix(horizon, top, std::pow(y, std::max(env.skyExponent, 0.01f)))
                          : glm::mix(horizon, bottom, std::sqrt(-y));
    for (int k = 0; k < 3; ++k)
      rgba[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(k)] =
          static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    rgba[static_cast<std::size_t>(i) * 4 + 3] = 255;
  }
  skyGradient_ = std::make_shared<Texture>(kSize, 1, std::move(rgba));
  skyGradient_->mipmaps = false;
  skyGradient_->wrapMode = WrapMode::Clamp;
}

// After the opaque geometry, with the depth test: only uncovered pixels are shaded.
void GLRenderer::DrawSky(const Camera& camera, const Mat4& viewProj, const EnvironmentSettings& env) {
  BakeSkyGradient(env);
  auto sky = Shader::Find("sky");
  glUseProgram(sky->Program());
  SetMat4(*sky, "u_invViewProj", glm::inverse(viewProj));
  SetVec3(*sky, "u_cameraPos", camera.transform().position());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, skyGradient_->GLHandle());
  SetInt(*sky, "u_skyGradient", 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  SetBlend(false);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void GLRenderer::CollectRenderers(World& world, const Camera& camera, int targetHeight) {
  candidates_.clear();
  const Vec3 camPos = camera.transform().position();
  const Vec3 camForward = camera.transform().forward();
  // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
  const float pixelsPerUnit =
      static_cast<float>(targetHeight) * 0.5f /
      (camera.orthographic ? std::max(camera.orthographicSize, 1e-3f)
                           : std::tan(glm::radians(camera.effectiveFieldOfView()) * 0.5f));
  int order = 0;
  world.ForEachObjectOfType<Renderer>([&](Renderer& renderer) {
    Renderer* r = &renderer;
    if (!r->enabled() || camera.CullsLayer(r->gameObject().layer())) return;
    auto mesh = r->DrawMesh();
    if (!mesh || mesh->indices.empty()) return;
    const Mat4 model = r->transform().localToWorldMatrix();
    Vec3 center, extents;
    WorldBox(model, mesh->bounds(), center, extents);
    const Dissolve d = DissolveOf(*r);
    const float dist = glm::dot(center - camPos, camForward);
    Mesh* drawn = mesh.get();
    Mesh* shadowMesh = mesh->coarse ? mesh->coarse.get() : mesh.get();
    if (mesh->coarse) {
      const float radius = glm::length(extents) * pixelsPerUnit /
                           (camera.orthographic ? 1.0f : std::max(dist, std::max(camera.nearClipPlane, 1e-3f)));
      while (drawn->coarse && radius < drawn->coarseBelowPixels) drawn = drawn->coarse.get();
    }
    for (auto& m : r->sharedMaterials()) {
      if (!m || !m->shader()) continue;
      candidates_.push_back({r, drawn, shadowMesh, m.get(), model, center, extents, m->RenderQueueValue(), order++, dist, d,
                             m->shader()->state().blend});
    }
  });
}

namespace {

// Casters this far outside the view, towards the light, still throw shadows into it.
constexpr float kCasterMargin = 25;
// The light's matrix keeps the world's left-handed winding that the cameras' flip turns
// round: front faces wind the other way in the shadow pass.
constexpr GLenum kShadowFrontFace = GL_CCW;

}  // namespace

// Fills the shadow map from the light; returns the light's clip matrix. The map covers what
// the camera sees of the shadow receivers in the shadowed box (the shadow distance each way
// around a point half of it ahead of the camera), at the preset's texel size: a view that
// sees less draws a smaller map. The covered square grows in whole metres, so it does not
// change size with every move of the camera.
Mat4 GLRenderer::DrawShadowMap(const Camera& camera, const Mat4& viewProj, const Vec3& lightDir, const QualityPreset& q) {
  const float range = q.shadowDistance;
  const Vec3 sliceCenter = camera.transform().position() + camera.transform().forward() * (range * 0.5f);
  const float sliceRadius = range;
  // The receivers in view, clipped to the shadowed box.
  const Frustum view(viewProj);
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const DrawItem& it : candidates_)
    if (it.renderer->receiveShadows && !it.transparent && view.Sees(it.center, it.extents)) {
      lo = glm::min(lo, it.center - it.extents);
      hi = glm::max(hi, it.center + it.extents);
    }
  lo = glm::max(lo, sliceCenter - Vec3(sliceRadius));
  hi = glm::min(hi, sliceCenter + Vec3(sliceRadius));
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) lo = hi = sliceCenter;

  const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 axes = glm::lookAt(Vec3(0), lightDir, up);  // light space, through the origin
  Vec3 llo(std::numeric_limits<float>::max()), lhi(-std::numeric_limits<float>::max());
  for (const Vec3& corner : Corners(lo, hi)) {
    const Vec3 l = Vec3(axes * Vec4(corner, 1));
    llo = glm::min(llo, l);
    lhi = glm::max(lhi, l);
  }
  // Across the light, only the part of the box in view needs the map: what lies beside or
  // behind the camera is never looked up. The depth range stays the whole box's.
  Vec2 slo(std::numeric_limits<float>::max()), shi(-std::numeric_limits<float>::max());
  ForEachPointInView(view, viewProj, lo, hi, [&](const Vec3& p) {
    const Vec2 l = Vec2(axes * Vec4(p, 1));
    slo = glm::min(slo, l);
    shi = glm::max(shi, l);
  });
  if (slo.x <= shi.x) {
    llo = Vec3(glm::max(Vec2(llo), slo), llo.z);
    lhi = Vec3(glm::min(Vec2(lhi), shi), lhi.z);
  }
  // A square of whole metres; its centre snapped to whole texels so edges do not crawl.
  const float half = std::max(1.0f, std::ceil(std::max(lhi.x - llo.x, lhi.y - llo.y) * 0.5f));
  const float presetTexel = q.shadowDistance * 2.0f / static_cast<float>(q.shadowMapSize);
  const int size = std::clamp(static_cast<int>(std::ceil(half * 2.0f / presetTexel / 64.0f)) * 64, 64, q.shadowMapSize);
  EnsureShadowMap(size);
  stats_.shadowMapSize = size;
  shadowTexelSize_ = 1.0f / static_cast<float>(size);
  const float texel = half * 2.0f / static_cast<float>(size);
  const Vec2 mid{std::floor((llo.x + lhi.x) * 0.5f / texel) * texel, std::floor((llo.y + lhi.y) * 0.5f / texel) * texel};
  // Light-space z runs towards the viewer of lookAt: the near side faces the light.
  const float nearZ = lhi.z + kCasterMargin, farZ = llo.z;
  const Mat4 lightVP = glm::ortho(mid.x - half, mid.x + half, mid.y - half, mid.y + half, -nearZ, -farZ) * axes;
  const Frustum lightBox(lightVP);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  SetBlend(false);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  auto shadow = Shader::Find("shadow");
  glUseProgram(shadow->Program());
  SetMat4(*shadow, ID().viewProj, lightVP);
  const int modelLoc = shadow->Location(ID().model);
  const Renderer* last = nullptr;
  bool culling = false;
  glFrontFace(kShadowFrontFace);
  glCullFace(GL_BACK);
  for (const DrawItem& it : candidates_) {
    // One shadow per renderer, from its first opaque material that casts.
    if (it.renderer == last) continue;
    if (!it.renderer->castShadows || it.transparent || !it.material->shader()->state().castsShadows) continue;
    last = it.renderer;
    if (it.dissolve.on && it.dissolve.value <= 0.0f) continue;
    if (!lightBox.Sees(it.center, it.extents)) continue;
    const int count = it.shadowMesh->Bind();
    if (!count) continue;
    // Half the depth writes: a closed caster's faces turned away from the light lie behind
    // its lit ones (a mirroring transform turns its winding round, so it keeps both).
    const bool cull = it.shadowMesh->closed && glm::determinant(glm::mat3(it.model)) > 0;
    if (cull != culling) {
      if (cull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      culling = cull;
    }
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(it.model));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  return bias * lightVP;
}

void GLRenderer::DrawCamera(Camera& camera) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  World& world = engine->world();

  // Target.
  int tw = 0, th = 0;
  unsigned fbo = 0;
  const bool toTexture = camera.targetTexture != nullptr;
  if (toTexture) {
    fbo = camera.targetTexture->Framebuffer();
    tw = camera.targetTexture->width();
    th = camera.targetTexture->height();
    if (!fbo) return;
  } else {
    // The window's own framebuffer is 0.
    if (!begun_) BeginFrame(screenW_ ? screenW_ : 1280, screenH_ ? screenH_ : 720);
    fbo = Scene().fbo;
    tw = Scene().width;
    th = Scene().height;
  }

  const Mat4 viewProj = camera.projectionMatrix() * kFlipZ * camera.worldToCameraMatrix();
  const Vec3 camPos = camera.transform().position();

  // Light and surroundings.
  Light* light = nullptr;
  world.ForEachObjectOfType<Light>([&light](Light& l) {
    if (l.enabled() && (!light || l.intensity > light->intensity)) light = &l;
  });
  const EnvironmentSettings env = RenderSettings::Current();
  FrameData f;
  f.pass = ++passCounter_;
  f.viewProj = viewProj;
  f.cameraPos = camPos;
  f.time = static_cast<float>(Time::time());
  f.ambient = Vec3(env.ambientLight.r, env.ambientLight.g, env.ambientLight.b);
  f.fog = env.fog ? Vec4(env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fogDensity) : Vec4(0);
  if (light) {
    f.lightDir = glm::normalize(light->direction());
    f.lightColor = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
  }

  CollectRenderers(world, camera, th);

  const QualityPreset& q = QualitySettings::current();
  if (light && light->shadows != LightShadows::None && q.shadowMapSize > 0) {
    f.shadowMatrix = DrawShadowMap(camera, viewProj, f.lightDir, q);
    f.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    f.shadowSamples = light->shadows == LightShadows::Hard ? 1 : q.shadowSamples;
    f.shadowTexel = Vec2(shadowTexelSize_);
  }
  if (!shadowTex_) EnsureShadowMap(1);  // the samplers always have a depth texture to read
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  // What the camera sees: opaque front to back (a renderer's materials stay in order, so a
  // later one draws over an earlier one), then transparent back to front.
  const Frustum frustum(viewProj);
  items_.clear();
  for (const DrawItem& it : candidates_)
    if (frustum.Sees(it.center, it.extents)) items_.push_back(it);
  // The submission order breaks every tie, so this sort is as stable as a stable one, and it
  // needs no buffer.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.renderer != b.renderer && a.distance != b.distance)
      return a.transparent ? a.distance > b.distance : a.distance < b.distance;
    return a.order < b.order;
  });

  // Clear.
  if (!toTexture && sceneNeedsClear_) {
    const bool clearsAll = camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
    if (!clearsAll) ClearScene();
    sceneNeedsClear_ = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, tw, th);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, camera.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Skybox:
      // The sky covers every pixel the geometry leaves: only depth needs clearing.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  stamps_.clear();
  const unsigned white = white_->GLHandle();
  const Ids& id = ID();
  Shader* current = nullptr;
  int currentVariant = -1;
  int cull = -1, zWrite = -1, blend = -1;
  bool skyDrawn = camera.clearFlags != CameraClearFlags::Skybox;
  for (const DrawItem& it : items_) {
    if (!skyDrawn && it.queue >= static_cast<int>(RenderQueue::Transparent)) {
      DrawSky(camera, viewProj, env);
      skyDrawn = true;
      current = nullptr;
      cull = zWrite = blend = -1;
    }
    Shader& s = *it.material->shader();
    const ShaderState& st = s.state();
    const bool shadowed = it.renderer->receiveShadows && f.shadowStrength > 0;
    const int variant = (it.dissolve.on ? Shader::kDissolve : Shader::kPlain) |
                        (shadowed ? Shader::ShadowVariant(f.shadowSamples) : Shader::kPlain) |
                        (st.omitsUnused ? OmittedFeatures(*it.material, f.fog) : Shader::kPlain);
    if (&s != current || variant != currentVariant) {
      bool ready = false;
      try {
        ready = UseFrame(s, variant, f, stamps_);
      } catch (const std::exception& e) {
        problems_.push_back(e.what());  // reported once; its draws are skipped
      }
      current = ready ? &s : nullptr;
      currentVariant = variant;
      if (!ready) continue;
    }
    if (cull != st.cull) {
      if (st.cull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      cull = st.cull;
    }
    if (zWrite != st.zWrite) {
      glDepthMask(st.zWrite ? GL_TRUE : GL_FALSE);
      zWrite = st.zWrite;
    }
    if (blend != st.blend) {
      SetBlend(st.blend);
      blend = st.blend;
    }
    const int count = it.mesh->Bind();
    if (!count) continue;
    SetMat4(s, id.model, it.model, variant);
    SetMat4(s, id.normalMatrix, Mat4(glm::transpose(glm::inverse(glm::mat3(it.model)))), variant);
    if (shadowed) SetFloat(s, id.shadowStrength, f.shadowStrength, variant);
    if (it.dissolve.on) {
      SetFloat(s, id.dissolve, it.dissolve.value, variant);
      SetVec4(s, id.dissolveEdgeColor, it.dissolve.edgeColor, variant);
      SetFloat(s, id.dissolveEdgeWidth, it.dissolve.edgeWidth, variant);
      SetFloat(s, id.dissolveScale, it.dissolve.scale, variant);
    }
    ApplyMaterial(s, variant, *it.material, white);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    if (flushEvery_ && stats_.drawCalls % flushEvery_ == 0) glFlush();
  }
  if (!skyDrawn) DrawSky(camera, viewProj, env);

  DrawWorldText(world, camera, f);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  SetBlend(false);

  if (!toTexture) {
    prevViewProj_ = havePrev_ ? lastViewProj_ : viewProj;
    lastViewProj_ = viewProj;
    havePrev_ = true;
    lastClip_ = {std::max(camera.nearClipPlane, 1e-4f), camera.farClipPlane};
  }
}

namespace {

// The glyph vertices of a world text, laid out again only when the text, its settings or the
// font's atlas changed.
const WorldText::Glyphs& GlyphsOf(WorldText& t, Font& font) {
  WorldText::Glyphs& g = t.glyphs;
  if (g.atlasVersion == font.atlasVersion() && g.text == t.text && g.fontSize == t.fontSize &&
      g.characterSize == t.characterSize && g.anchor == t.anchor && g.alignment == t.alignment && g.bold == t.bold)
    return g;
  const float size = static_cast<float>(std::max(t.fontSize, 4));
  const TextLayout probe = font.Layout(t.text, size, 0, 0, TextAnchor::UpperLeft, false);
  const Vec2 block = probe.preferredSize;
  const TextLayout layout = font.Layout(t.text, size, block.x, block.y, t.alignment, false);
  const int av = static_cast<int>(t.anchor) / 3, ah = static_cast<int>(t.anchor) % 3;
  const Vec2 offset{ah == 0 ? 0 : (ah == 1 ? -block.x * 0.5f : -block.x), av == 0 ? -block.y : (av == 1 ? -block.y * 0.5f : 0)};
  const float unit = t.characterSize / std::max(font.LineHeight(size), 1.0f);
  g.vertices.clear();
  for (auto& q : layout.glyphs) {
    const float x0 = (q.rect.x + offset.x) * unit, y0 = (q.rect.y + offset.y) * unit;
    const float x1 = x0 + q.rect.width * unit, y1 = y0 + q.rect.height * unit;
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
    const float quad[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (auto& p : quad) g.vertices.insert(g.vertices.end(), {p[0], p[1], 0, 0, 0, -1, p[2], p[3]});
  }
  g.text = t.text;
  g.fontSize = t.fontSize;
  g.characterSize = t.characterSize;
  g.anchor = t.anchor;
  g.alignment = t.alignment;
  g.bold = t.bold;
  g.atlas = layout.atlas;
  g.atlasVersion = layout.atlasVersion;
  return g;
}

}  // namespace

void GLRenderer::DrawWorldText(World& world, const Camera& camera, const FrameData& f) {
  bool begun = false;
  std::shared_ptr<Shader> shader;
  world.ForEachObjectOfType<WorldText>([&](WorldText& t) {
    if (!t.enabled() || t.text.empty() || camera.CullsLayer(t.gameObject().layer())) return;
    Font* font = nullptr;
    try {
      font = Font::Default(t.bold).get();
    } catch (const std::exception& e) {
      problems_.push_back(e.what());  // reported once, which stops the run
      return;
    }
    const WorldText::Glyphs& glyphs = GlyphsOf(t, *font);
    if (glyphs.vertices.empty()) return;
    if (!begun) {
      begun = true;
      shader = Shader::Find("text");
      if (!UseFrame(*shader, Shader::kPlain, f, stamps_)) shader.reset();
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      SetBlend(true);
      glBindVertexArray(textVao_);
      glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    }
    if (!shader) return;
    const auto& v = glyphs.vertices;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    SetMat4(*shader, ID().model, t.transform().localToWorldMatrix());
    SetVec4(*shader, ID().color, t.color.ToVec4());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphs.atlas->GLHandle());
    SetInt(*shader, ID().mainTex, 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 8));
    ++stats_.drawCalls;
  });
}

void GLRenderer::FinishFrame(const Overlay& overlay, const PostProcessProfile& profile) {
  if (!begun_) BeginFrame(screenW_ ? screenW_ : 1280, screenH_ ? screenH_ : 720);
  if (sceneNeedsClear_) ClearScene();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  SetBlend(false);
  // Effects, or a scaled copy (the post shader with no effect samples faster than a
  // scaling blit on software rasterisers).
  if (direct_) {
    // Drawn in place (effects that turned up after BeginFrame wait for the next frame).
  } else if (profile.AnyActive() || scene_.width != Frame().width || scene_.height != Frame().height) {
    glBindFramebuffer(GL_FRAMEBUFFER, Frame().fbo);
    glViewport(0, 0, Frame().width, Frame().height);
    auto post = Shader::Find("post");
    Shader& s = *post;
    const int v = (profile.motionBlur.active ? Shader::kMotionBlur : 0) | (profile.depthOfField.active ? Shader::kDepthOfField : 0) |
                  (profile.colorAdjustments.active ? Shader::kColorAdjust : 0) | (profile.vignette.active ? Shader::kVignette : 0);
    glUseProgram(s.Program(v));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    SetInt(s, "u_scene", 0, v);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, scene_.depth);
    SetInt(s, "u_depth", 1, v);
    glActiveTexture(GL_TEXTURE0);
    SetVec2(s, "u_texel", Vec2(1.0f / static_cast<float>(scene_.width), 1.0f / static_cast<float>(scene_.height)), v);
    SetVec2(s, "u_clip", lastClip_, v);
    SetMat4(s, "u_invViewProj", glm::inverse(lastViewProj_), v);
    SetMat4(s, "u_prevViewProj", prevViewProj_, v);
    const auto& mb = profile.motionBlur;
    SetFloat(s, "u_motionBlur", mb.active ? std::clamp(mb.intensity, 0.0f, 1.0f) : 0.0f, v);
    SetFloat(s, "u_motionClamp", std::max(mb.clamp, 0.0f), v);
    const auto& dof = profile.depthOfField;
    const float scale = static_cast<float>(scene_.width) / static_cast<float>(Frame().width);
    SetVec4(s, "u_dof", dof.active ? Vec4(dof.focusDistance, dof.aperture, dof.focalLength, dof.maxBlur * scale) : Vec4(0), v);
    const auto& ca = profile.colorAdjustments;
    SetFloat(s, "u_exposure", ca.postExposure, v);
    SetFloat(s, "u_contrast", ca.contrast, v);
    SetVec4(s, "u_colorFilter", ca.colorFilter.ToVec4(), v);
    SetFloat(s, "u_hueShift", ca.hueShift, v);
    SetFloat(s, "u_saturation", ca.saturation, v);
    const auto& vg = profile.vignette;
    SetVec4(s, "u_vignetteColor", vg.color.ToVec4(), v);
    SetVec4(s, "u_vignette", vg.active ? Vec4(vg.center, std::clamp(vg.intensity, 0.0f, 1.0f), std::clamp(vg.smoothness, 0.01f, 1.0f)) : Vec4(0), v);
    SetFloat(s, "u_aspect", static_cast<float>(Frame().width) / static_cast<float>(Frame().height), v);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Frame().fbo);
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, Frame().width, Frame().height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, Frame().fbo);
  glViewport(0, 0, Frame().width, Frame().height);
  DrawOverlay(overlay);
  glDepthMask(GL_TRUE);
  frameReady_ = true;
}

void GLRenderer::Present() {
  // An offscreen window shows nothing: the frame stays in its target for screenshots. It
  // waits for the frame as a display would, so frames never queue up unfinished.
  if (toWindow_) {
    window_.SwapBuffers();
    return;
  }
  if (!frame_.fbo) return;
  if (window_.headless()) {
    glFinish();
    return;
  }
  const glm::ivec2 d = window_.DrawableSize();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, d.x, d.y, GL_COLOR_BUFFER_BIT,
                    d.x == frame_.width && d.y == frame_.height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window_.SwapBuffers();
}

void GLRenderer::DrawOverlay(const Overlay& overlay) {
  const auto& draws = overlay.draws();
  if (draws.empty()) return;
  auto ui = Shader::Find("ui");
  Shader& s = *ui;
  glUseProgram(s.Program());
  SetVec2(s, "u_screenSize", Vec2(static_cast<float>(Frame().width), static_cast<float>(Frame().height)));
  SetInt(s, "u_texture", 0);
  SetBlend(true);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);

  // Vertices for every quad that can reach a pixel, then draws in runs of the same texture and
  // clip. A quad wholly off the screen or outside its clip (a window slid away) is left out.
  const Rect screen{0, 0, static_cast<float>(Frame().width), static_cast<float>(Frame().height)};
  uiVertices_.clear();
  uiShown_.clear();
  for (const OverlayDraw& d : draws) {
    const Vec2 half{d.rect.width * 0.5f, d.rect.height * 0.5f};
    const Vec2 corners[4] = {{d.rect.xMin(), d.rect.yMin()}, {d.rect.xMax(), d.rect.yMin()}, {d.rect.xMax(), d.rect.yMax()}, {d.rect.xMin(), d.rect.yMax()}};
    Vec2 placed[4];
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int k = 0; k < 4; ++k) {
      placed[k] = d.transform ? d.transform->Apply(corners[k]) : corners[k];
      lo = glm::min(lo, placed[k]);
      hi = glm::max(hi, placed[k]);
    }
    const Rect reach = d.clip ? Rect::Intersect(*d.clip, screen) : screen;
    if (hi.x <= reach.xMin() || hi.y <= reach.yMin() || lo.x >= reach.xMax() || lo.y >= reach.yMax()) continue;
    uiShown_.push_back(&d);
    const Vec2 uvs[4] = {{d.uv.xMin(), d.uv.yMin()}, {d.uv.xMax(), d.uv.yMin()}, {d.uv.xMax(), d.uv.yMax()}, {d.uv.xMin(), d.uv.yMax()}};
    const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
      const Vec2 p = placed[k];
      uiVertices_.insert(uiVertices_.end(), {p.x, p.y, 0, local[k].x, local[k].y, d.cornerRadius, uvs[k].x, uvs[k].y, d.color.r,
                                             d.color.g, d.color.b, d.color.a, half.x, half.y, d.text ? 1.0f : 0.0f, 0});
    }
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(float)), uiVertices_.data(), GL_STREAM_DRAW);
  const unsigned white = white_->GLHandle();
  std::size_t i = 0;
  while (i < uiShown_.size()) {
    const OverlayDraw& first = *uiShown_[i];
    std::size_t j = i + 1;
    while (j < uiShown_.size() && uiShown_[j]->texture == first.texture && uiShown_[j]->clip == first.clip) ++j;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, first.texture ? first.texture->GLHandle() : white);
    if (first.clip) {
      const Rect& c = *first.clip;
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(c.width))), static_cast<GLsizei>(std::max(0.0f, std::ceil(c.height))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), static_cast<GLsizei>((j - i) * 6));
    ++stats_.drawCalls;
    i = j;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  SetBlend(false);
}

bool GLRenderer::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!FrameReadable()) return false;
  width = frame_.width;
  height = frame_.height;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  for (std::size_t k = 3; k < rgba.size(); k += 4) rgba[k] = 255;
  return true;
}

}  // namespace engine
