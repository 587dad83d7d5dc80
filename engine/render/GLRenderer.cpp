#include "engine/render/GLRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/GLContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/WorldText.h"

namespace engine {
namespace {

// Left-handed world and view space to GL's right-handed eye space.
const Mat4 kFlipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));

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

struct Dissolve {
  float value = 100;
  Vec4 edgeColor{1, 0.55f, 0.15f, 1};
  float edgeWidth = 0.1f;
  float scale = 4;
};

struct DrawItem {
  Renderer* renderer;
  Mesh* mesh;
  Material* material;
  Mat4 model;
  int queue;
  int order;  // submission order: renderer, then material index
  float distance;
  Dissolve dissolve;
  bool transparent;
};

Dissolve DissolveOf(Renderer& r) {
  Dissolve d;
  static const int kDissolve = Shader::PropertyToID("_Dissolve");
  static const int kEdgeColor = Shader::PropertyToID("_EdgeColor");
  static const int kEdgeWidth = Shader::PropertyToID("_EdgeWidth");
  static const int kNoise = Shader::PropertyToID("_NoiseScale");
  for (auto& m : r.sharedMaterials())
    if (m && m->shader() && m->shader()->state().dissolveMask) {
      d.value = m->GetFloat(kDissolve);
      if (m->HasProperty(kEdgeColor)) d.edgeColor = m->GetVector(kEdgeColor);
      if (m->HasProperty(kEdgeWidth)) d.edgeWidth = m->GetFloat(kEdgeWidth);
      if (m->HasProperty(kNoise)) d.scale = m->GetFloat(kNoise);
      break;
    }
  return d;
}

void SetMat4(Shader& s, const char* name, const Mat4& m) {
  const int loc = s.Location(name);
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec4(Shader& s, const char* name, const Vec4& v) {
  const int loc = s.Location(name);
  if (loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
}
void SetVec3(Shader& s, const char* name, const Vec3& v) {
  const int loc = s.Location(name);
  if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
}
void SetVec2(Shader& s, const char* name, const Vec2& v) {
  const int loc = s.Location(name);
  if (loc >= 0) glUniform2fv(loc, 1, glm::value_ptr(v));
}
void SetFloat(Shader& s, const char* name, float v) {
  const int loc = s.Location(name);
  if (loc >= 0) glUniform1f(loc, v);
}
void SetInt(Shader& s, const char* name, int v) {
  const int loc = s.Location(name);
  if (loc >= 0) glUniform1i(loc, v);
}

constexpr int kShadowUnit = 7;

void UseFrame(Shader& s, const FrameData& f, std::map<unsigned, int>& seen) {
  const unsigned program = s.Program();
  glUseProgram(program);
  auto& stamp = seen[program];
  if (stamp == f.pass) return;
  stamp = f.pass;
  SetMat4(s, "u_viewProj", f.viewProj);
  SetVec3(s, "u_cameraPos", f.cameraPos);
  SetFloat(s, "u_time", f.time);
  SetVec3(s, "u_lightDir", f.lightDir);
  SetVec3(s, "u_lightColor", f.lightColor);
  SetVec3(s, "u_ambient", f.ambient);
  SetVec4(s, "u_fog", f.fog);
  SetMat4(s, "u_shadowMatrix", f.shadowMatrix);
  SetInt(s, "u_shadowSamples", f.shadowSamples);
  SetVec2(s, "u_shadowTexel", f.shadowTexel);
  SetInt(s, "u_shadowMap", kShadowUnit);
}

void ApplyMaterial(Shader& s, const Material& m, unsigned whiteTexture) {
  static const int kMainTex = Shader::PropertyToID("_MainTex");
  int unit = 1;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  if (int loc = s.Location(kMainTex); loc >= 0) glUniform1i(loc, 0);
  for (auto& [id, value] : m.properties()) {
    const int loc = s.Location(id);
    if (loc < 0) continue;
    if (auto* f = std::get_if<float>(&value)) {
      glUniform1f(loc, *f);
    } else if (auto* v = std::get_if<Vec4>(&value)) {
      glUniform4fv(loc, 1, glm::value_ptr(*v));
    } else if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) {
      if (!*t || unit >= kShadowUnit) continue;
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, (*t)->GLHandle());
      glUniform1i(loc, unit);
      ++unit;
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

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
  const GLsizei tstride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, tstride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, tstride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, tstride, reinterpret_cast<void*>(6 * sizeof(float)));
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
  gl::EndContext();
}

void GLRenderer::DestroyTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteTextures(1, &t.depth);
  t = {};
}

void GLRenderer::EnsureTarget(Target& t, int w, int h, bool withDepth) {
  if (t.fbo && t.width == w && t.height == h) return;
  DestroyTarget(t);
  t.width = w;
  t.height = h;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffers(0, nullptr);
  glReadBuffer(GL_NONE);
}

void GLRenderer::BeginFrame(int width, int height) {
  screenW_ = std::max(width, 1);
  screenH_ = std::max(height, 1);
  const float scale = QualitySettings::renderScale();
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenW_) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenH_) * scale)));
  EnsureTarget(scene_, sw, sh, true);
  EnsureTarget(frame_, screenW_, screenH_, false);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  stats_ = {};
}

void GLRenderer::DrawSky(const Camera& camera, const Mat4& viewProj) {
  const EnvironmentSettings env = RenderSettings::Current();
  auto sky = Shader::Find("sky");
  glUseProgram(sky->Program());
  SetMat4(*sky, "u_invViewProj", glm::inverse(viewProj));
  SetVec3(*sky, "u_cameraPos", camera.transform().position());
  SetVec4(*sky, "u_skyTop", env.skyTopColor.ToVec4());
  SetVec4(*sky, "u_skyHorizon", env.skyHorizonColor.ToVec4());
  SetVec4(*sky, "u_skyBottom", env.skyBottomColor.ToVec4());
  SetFloat(*sky, "u_skyExponent", env.skyExponent);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  SetBlend(false);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void GLRenderer::DrawCamera(Camera& camera) {
  static int passCounter = 0;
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
  } else {
    if (!scene_.fbo) BeginFrame(screenW_ ? screenW_ : 1280, screenH_ ? screenH_ : 720);
    fbo = scene_.fbo;
    tw = scene_.width;
    th = scene_.height;
  }
  if (!fbo) return;

  const Mat4 view = camera.worldToCameraMatrix();
  const Mat4 proj = camera.projectionMatrix();
  const Mat4 viewProj = proj * kFlipZ * view;
  const Vec3 camPos = camera.transform().position();
  const Vec3 camForward = camera.transform().forward();

  // Light and surroundings.
  Light* light = nullptr;
  for (Light* l : world.FindObjectsOfType<Light>())
    if (l->enabled() && (!light || l->intensity > light->intensity)) light = l;
  const EnvironmentSettings env = RenderSettings::Current();
  FrameData f;
  f.pass = ++passCounter;
  f.viewProj = viewProj;
  f.cameraPos = camPos;
  f.time = static_cast<float>(Time::time());
  f.ambient = Vec3(env.ambientLight.r, env.ambientLight.g, env.ambientLight.b);
  f.fog = env.fog ? Vec4(env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fogDensity) : Vec4(0);
  if (light) {
    f.lightDir = glm::normalize(light->direction());
    f.lightColor = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
  }

  // What this camera sees, one item per material.
  std::vector<DrawItem> items;
  int order = 0;
  for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
    if (!r->enabled() || camera.CullsLayer(r->gameObject().layer())) continue;
    auto mesh = r->DrawMesh();
    if (!mesh) continue;
    const Mat4 model = r->transform().localToWorldMatrix();
    const Dissolve d = DissolveOf(*r);
    const float dist = glm::length(Vec3(model[3]) - camPos);
    for (auto& m : r->sharedMaterials()) {
      if (!m || !m->shader()) continue;
      const auto& st = m->shader()->state();
      items.push_back({r, mesh.get(), m.get(), model, m->RenderQueueValue(), order++, dist, d, st.blend});
    }
  }

  // Shadow map.
  const QualityPreset& q = QualitySettings::current();
  if (light && light->shadows != LightShadows::None && q.shadowMapSize > 0) {
    EnsureShadowMap(q.shadowMapSize);
    const float range = q.shadowDistance;
    Vec3 center = camPos + camForward * (range * 0.5f);
    const Vec3 l = f.lightDir;
    const Vec3 up = std::abs(l.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(center - l * range * 2.0f, center, up);
    // Snap the centre to whole shadow texels so edges do not crawl as the camera moves.
    const float texel = range * 2.0f / static_cast<float>(q.shadowMapSize);
    Vec4 lc = lightView * Vec4(center, 1);
    const Vec3 snapped = Vec3(glm::inverse(lightView) * Vec4(std::floor(lc.x / texel) * texel, std::floor(lc.y / texel) * texel, lc.z, 1));
    center = snapped;
    lightView = glm::lookAt(center - l * range * 2.0f, center, up);
    const Mat4 lightProj = glm::ortho(-range, range, -range, range, 0.1f, range * 5.0f);
    const Mat4 lightVP = lightProj * lightView;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, q.shadowMapSize, q.shadowMapSize);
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
    SetMat4(*shadow, "u_viewProj", lightVP);
    const int modelLoc = shadow->Location("u_model");
    for (auto& it : items) {
      if (!it.renderer->castShadows || it.transparent || !it.material->shader()->state().castsShadows) continue;
      if (it.dissolve.value <= 0.0f) continue;
      // One shadow per renderer: its first casting material.
      if (&it != &items.front() && (&it - 1)->renderer == it.renderer && (&it - 1)->material->shader()->state().castsShadows &&
          !(&it - 1)->transparent)
        continue;
      const int count = it.mesh->Bind();
      if (!count) continue;
      glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(it.model));
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
      ++stats_.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    f.shadowMatrix = bias * lightVP;
    f.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    f.shadowSamples = light->shadows == LightShadows::Hard ? 1 : q.shadowSamples;
    f.shadowTexel = Vec2(1.0f / static_cast<float>(q.shadowMapSize));
  }
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  // Clear.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, tw, th);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, camera.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(camera, viewProj);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  // Opaque by queue in submission order (a renderer's materials in order), then
  // transparent back to front.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.transparent && a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  std::map<unsigned, int> seen;
  const unsigned white = white_->GLHandle();
  Shader* current = nullptr;
  for (auto& it : items) {
    Shader& s = *it.material->shader();
    const ShaderState& st = s.state();
    if (&s != current) {
      UseFrame(s, f, seen);
      current = &s;
    }
    if (st.cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glDepthMask(st.zWrite ? GL_TRUE : GL_FALSE);
    SetBlend(st.blend);
    const int count = it.mesh->Bind();
    if (!count) continue;
    SetMat4(s, "u_model", it.model);
    SetMat4(s, "u_normalMatrix", Mat4(glm::transpose(glm::inverse(glm::mat3(it.model)))));
    SetFloat(s, "u_shadowStrength", it.renderer->receiveShadows ? f.shadowStrength : 0.0f);
    SetFloat(s, "u_dissolve", it.dissolve.value);
    SetVec4(s, "u_dissolveEdgeColor", it.dissolve.edgeColor);
    SetFloat(s, "u_dissolveEdgeWidth", it.dissolve.edgeWidth);
    SetFloat(s, "u_dissolveScale", it.dissolve.scale);
    ApplyMaterial(s, *it.material, white);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }

  // World-space text.
  auto texts = world.FindObjectsOfType<WorldText>();
  if (!texts.empty()) {
    auto shader = Shader::Find("text");
    UseFrame(*shader, f, seen);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    SetBlend(true);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    for (WorldText* t : texts) {
      if (!t->enabled() || t->text.empty() || camera.CullsLayer(t->gameObject().layer())) continue;
      std::shared_ptr<Font> font;
      try {
        font = Font::Default(t->bold);
      } catch (const std::exception&) {
        continue;
      }
      const float size = static_cast<float>(std::max(t->fontSize, 4));
      const TextLayout probe = font->Layout(t->text, size, 0, 0, TextAnchor::UpperLeft, false);
      const Vec2 block = probe.preferredSize;
      const TextLayout layout = font->Layout(t->text, size, block.x, block.y, t->alignment, false);
      const int av = static_cast<int>(t->anchor) / 3, ah = static_cast<int>(t->anchor) % 3;
      const Vec2 offset{ah == 0 ? 0 : (ah == 1 ? -block.x * 0.5f : -block.x), av == 0 ? -block.y : (av == 1 ? -block.y * 0.5f : 0)};
      const float unit = t->characterSize / std::max(font->LineHeight(size), 1.0f);
      std::vector<float> v;
      for (auto& g : layout.glyphs) {
        const float x0 = (g.rect.x + offset.x) * unit, y0 = (g.rect.y + offset.y) * unit;
        const float x1 = x0 + g.rect.width * unit, y1 = y0 + g.rect.height * unit;
        const float u0 = g.uv.x, v0 = g.uv.y, u1 = g.uv.x + g.uv.width, v1 = g.uv.y + g.uv.height;
        const float quad[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (auto& p : quad) v.insert(v.end(), {p[0], p[1], 0, 0, 0, -1, p[2], p[3]});
      }
      if (v.empty()) continue;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
      SetMat4(*shader, "u_model", t->transform().localToWorldMatrix());
      SetVec4(*shader, "_Color", t->color.ToVec4());
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, layout.atlas->GLHandle());
      SetInt(*shader, "_MainTex", 0);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 8));
      ++stats_.drawCalls;
    }
  }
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

void GLRenderer::FinishFrame(const Overlay& overlay, const PostProcessProfile& profile) {
  if (!scene_.fbo) BeginFrame(screenW_ ? screenW_ : 1280, screenH_ ? screenH_ : 720);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  SetBlend(false);
  if (profile.AnyActive()) {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glViewport(0, 0, frame_.width, frame_.height);
    auto post = Shader::Find("post");
    Shader& s = *post;
    glUseProgram(s.Program());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    SetInt(s, "u_scene", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, scene_.depth);
    SetInt(s, "u_depth", 1);
    glActiveTexture(GL_TEXTURE0);
    SetVec2(s, "u_texel", Vec2(1.0f / static_cast<float>(scene_.width), 1.0f / static_cast<float>(scene_.height)));
    SetVec2(s, "u_clip", lastClip_);
    SetMat4(s, "u_invViewProj", glm::inverse(lastViewProj_));
    SetMat4(s, "u_prevViewProj", prevViewProj_);
    const auto& mb = profile.motionBlur;
    SetFloat(s, "u_motionBlur", mb.active ? std::clamp(mb.intensity, 0.0f, 1.0f) : 0.0f);
    SetFloat(s, "u_motionClamp", std::max(mb.clamp, 0.0f));
    const auto& dof = profile.depthOfField;
    const float scale = static_cast<float>(scene_.width) / static_cast<float>(frame_.width);
    SetVec4(s, "u_dof", dof.active ? Vec4(dof.focusDistance, dof.aperture, dof.focalLength, dof.maxBlur * scale) : Vec4(0));
    const auto& ca = profile.colorAdjustments;
    SetFloat(s, "u_colorOn", ca.active ? 1.0f : 0.0f);
    SetFloat(s, "u_exposure", ca.postExposure);
    SetFloat(s, "u_contrast", ca.contrast);
    SetVec4(s, "u_colorFilter", ca.colorFilter.ToVec4());
    SetFloat(s, "u_hueShift", ca.hueShift);
    SetFloat(s, "u_saturation", ca.saturation);
    const auto& vg = profile.vignette;
    SetVec4(s, "u_vignetteColor", vg.color.ToVec4());
    SetVec4(s, "u_vignette", vg.active ? Vec4(vg.center, std::clamp(vg.intensity, 0.0f, 1.0f), std::clamp(vg.smoothness, 0.01f, 1.0f)) : Vec4(0));
    SetFloat(s, "u_aspect", static_cast<float>(frame_.width) / static_cast<float>(frame_.height));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, frame_.width, frame_.height, GL_COLOR_BUFFER_BIT,
                      scene_.width == frame_.width ? GL_NEAREST : GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, frame_.width, frame_.height);
  DrawOverlay(overlay);
  glDepthMask(GL_TRUE);
  frameReady_ = true;
}

void GLRenderer::Present() {
  if (!frame_.fbo) return;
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
  SetVec2(s, "u_screenSize", Vec2(static_cast<float>(frame_.width), static_cast<float>(frame_.height)));
  SetInt(s, "u_texture", 0);
  SetBlend(true);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);

  // Vertices for every quad, then draws in runs of the same texture and clip.
  uiVertices_.clear();
  for (const OverlayDraw& d : draws) {
    const Vec2 half{d.rect.width * 0.5f, d.rect.height * 0.5f};
    const Vec2 corners[4] = {{d.rect.xMin(), d.rect.yMin()}, {d.rect.xMax(), d.rect.yMin()}, {d.rect.xMax(), d.rect.yMax()}, {d.rect.xMin(), d.rect.yMax()}};
    const Vec2 uvs[4] = {{d.uv.xMin(), d.uv.yMin()}, {d.uv.xMax(), d.uv.yMin()}, {d.uv.xMax(), d.uv.yMax()}, {d.uv.xMin(), d.uv.yMax()}};
    const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) {
      const Vec2 p = d.transform ? d.transform->Apply(corners[k]) : corners[k];
      uiVertices_.insert(uiVertices_.end(), {p.x, p.y, 0, local[k].x, local[k].y, d.cornerRadius, uvs[k].x, uvs[k].y, d.color.r,
                                             d.color.g, d.color.b, d.color.a, half.x, half.y, d.text ? 1.0f : 0.0f, 0});
    }
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(float)), uiVertices_.data(), GL_STREAM_DRAW);
  const unsigned white = white_->GLHandle();
  std::size_t i = 0;
  while (i < draws.size()) {
    std::size_t j = i + 1;
    while (j < draws.size() && draws[j].texture == draws[i].texture && draws[j].clip == draws[i].clip) ++j;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, draws[i].texture ? draws[i].texture->GLHandle() : white);
    if (draws[i].clip) {
      const Rect& c = *draws[i].clip;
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
  if (!frameReady_ || !frame_.fbo) return false;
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
