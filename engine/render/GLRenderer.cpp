#include "engine/render/GLRenderer.h"

#include "engine/render/GL.h"
#include <glm/gtc/matrix_transform.hpp>

#include <malloc.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/GLContext.h"
#include "engine/render/Light.h"
#include "engine/render/PresentPass.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Left-handed world and view space to GL's right-handed eye space.
const Mat4 kFlipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));

// A software rasteriser bins a pass's draws on this thread and starts shading them only when
// they are flushed: sent on in runs of this many, the first run is shaded while the next
// ones are submitted. Shorter runs cost more in per-run overhead than they overlap.
constexpr int kSoftwareFlushEvery = 12;

// The brightest enabled light.
Light* BrightestLight(World& world) {
  Light* light = nullptr;
  world.ForEachObjectOfType<Light>([&light](Light& l) {
    if (l.enabled() && (!light || l.intensity > light->intensity)) light = &l;
  });
  return light;
}

}  // namespace

GLRenderer::ContextScope::ContextScope() { gl::BeginContext(); }
GLRenderer::ContextScope::~ContextScope() { gl::EndContext(); }

GLRenderer::GLRenderer(Window& window) : window_(window) {
  // Mesa's software rasterisers allocate and free large vertex buffers on every draw; with
  // glibc's default trim threshold that memory goes back to the system and is faulted in
  // again each frame, which doubles the frame time. Keep it in the heap instead.
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
    const std::string renderer = name;
    if (renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos) {
      mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
      mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
      scene_.SetFlushEvery(kSoftwareFlushEvery);
    }
  }
  white_ = Texture::Solid(Color::White());
  white_->mipmaps = false;
}

GLRenderer::~GLRenderer() = default;

void GLRenderer::BeginFrame(int width, int height, bool postProcessing, bool keepFrame) {
  targets_.Begin(window_, width, height, postProcessing, keepFrame);
  stats_ = {};
}

void GLRenderer::EnsureBegun() {
  if (!targets_.begun())
    BeginFrame(targets_.screenWidth() ? targets_.screenWidth() : 1280, targets_.screenHeight() ? targets_.screenHeight() : 720);
}

void GLRenderer::DrawCamera(Camera& camera) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return;
  World& world = engine->world();
  CameraTarget target;
  if (!TargetOf(camera, target)) return;
  const Mat4 viewProj = camera.projectionMatrix() * kFlipZ * camera.worldToCameraMatrix();
  const Light* light = BrightestLight(world);
  const EnvironmentSettings env = RenderSettings::Current();
  FrameData f = FrameDataFor(camera, viewProj, light, env);

  scene_.Collect(world, camera, target.height);
  DrawShadows(camera, light, f);
  scene_.CullAndSort(viewProj);
  ClearForCamera(camera, target);
  scene_.Draw(camera, f, env, sky_, stamps_, white_->GLHandle(), stats_, problems_);
  worldText_.Draw(world, camera, f, stamps_, stats_, problems_);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  SetBlend(false);

  if (!target.toTexture) post_.RememberView(camera, viewProj);
}

bool GLRenderer::TargetOf(const Camera& camera, CameraTarget& target) {
  target.toTexture = camera.targetTexture != nullptr;
  if (target.toTexture) {
    target.fbo = camera.targetTexture->Framebuffer();
    target.width = camera.targetTexture->width();
    target.height = camera.targetTexture->height();
    return target.fbo != 0;
  }
  EnsureBegun();
  const FrameTarget& scene = targets_.Scene();
  target.fbo = scene.fbo.get();  // the window's own framebuffer is 0
  target.width = scene.width;
  target.height = scene.height;
  return true;
}

FrameData GLRenderer::FrameDataFor(const Camera& camera, const Mat4& viewProj, const Light* light, const EnvironmentSettings& env) {
  FrameData f;
  f.pass = ++passCounter_;
  f.viewProj = viewProj;
  f.cameraPos = camera.transform().position();
  f.time = static_cast<float>(Time::time());
  f.ambient = Vec3(env.ambientLight.r, env.ambientLight.g, env.ambientLight.b);
  f.fog = env.fog ? Vec4(env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fogDensity) : Vec4(0);
  if (light) {
    f.lightDir = glm::normalize(light->direction());
    f.lightColor = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
  }
  return f;
}

void GLRenderer::DrawShadows(const Camera& camera, const Light* light, FrameData& f) {
  const QualityPreset& q = QualitySettings::current();
  if (light && light->shadows != LightShadows::None && q.shadowMapSize > 0) {
    f.shadowMatrix = shadow_.Draw(camera, f.viewProj, f.lightDir, q, scene_.candidates(), stats_);
    f.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    f.shadowSamples = light->shadows == LightShadows::Hard ? 1 : q.shadowSamples;
    f.shadowTexel = Vec2(shadow_.texelSize());
  }
  shadow_.Bind();
}

void GLRenderer::ClearForCamera(const Camera& camera, const CameraTarget& target) {
  if (!target.toTexture) targets_.ClearBeforeCamera(camera);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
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
}

void GLRenderer::FinishFrame(const Overlay& overlay, const PostProcessProfile& profile) {
  EnsureBegun();
  targets_.ClearIfUntouched();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  SetBlend(false);
  // Without a target of its own the 3D view was drawn in place (effects that turned up after
  // BeginFrame wait for the next frame).
  if (!targets_.direct()) post_.Apply(targets_.OwnScene(), targets_.Frame(), profile, stats_);
  FrameTarget& frame = targets_.Frame();
  glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo.get());
  glViewport(0, 0, frame.width, frame.height);
  overlay_.Draw(overlay, frame.width, frame.height, white_->GLHandle(), stats_);
  glDepthMask(GL_TRUE);
  frameReady_ = true;
}

void GLRenderer::Present() { PresentPass::Present(window_, targets_); }

bool GLRenderer::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!FrameReadable()) return false;
  PresentPass::ReadFrame(targets_, rgba, width, height);
  return true;
}

}  // namespace engine
