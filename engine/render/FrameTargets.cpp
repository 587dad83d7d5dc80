/*
 * Decides where the 3D view and the finished frame are drawn, and reallocates textures only when
 * the size or the need for depth changes. Begin sets the flags that Scene() and Frame() choose by,
 * so it has to run before either is used. It also marks the 3D view as uncleared; the first camera
 * drawn into it settles that mark through ClearBeforeCamera, or ClearIfUntouched does at the end
 * of the frame.
 */
#include "engine/render/FrameTargets.h"

#include "engine/render/GL.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GLSetup.h"
#include "engine/render/QualitySettings.h"

namespace engine {

void FrameTarget::Destroy() {
  fbo.Reset();
  color.Reset();
  depth.Reset();
  width = height = 0;
}

void FrameTarget::Ensure(int w, int h, bool withDepth) {
  // Depth has to match exactly: a target that has it is rebuilt when asked for without it.
  if (fbo && width == w && height == h && static_cast<bool>(depth) == withDepth) return;
  Destroy();
  width = w;
  height = h;
  fbo = GLObject(GLObject::Kind::Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
  color = GLObject(GLObject::Kind::Texture);
  glBindTexture(GL_TEXTURE_2D, color.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.get(), 0);
  if (withDepth) {
    depth = GLObject(GLObject::Kind::Texture);
    glBindTexture(GL_TEXTURE_2D, depth.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl::SetSampling(GL_NEAREST, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.get(), 0);
  }
}

void FrameTargets::Begin(const Window& window, int width, int height, bool postProcessing, bool keepFrame) {
  screenW_ = std::max(width, 1);
  screenH_ = std::max(height, 1);
  const float scale = QualitySettings::renderScale();
  // Rounded to the nearest pixel, so 1281 at scale 0.5 gives 641; the minimum of 1 avoids an empty
  // texture.
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenW_) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenH_) * scale)));
  // A window's frame that need not be read back is drawn straight into the window; at full
  // scale without effects the 3D view is drawn straight into the frame. No copies then.
  const glm::ivec2 drawable = window.DrawableSize();
  toWindow_ = !keepFrame && !window.headless() && drawable.x == screenW_ && drawable.y == screenH_;
  window_.width = screenW_;
  window_.height = screenH_;
  direct_ = sw == screenW_ && sh == screenH_ && !postProcessing;
  if (direct_) scene_.Destroy();
  else scene_.Ensure(sw, sh, true);
  // The frame's own target needs depth only when the 3D view is drawn there.
  if (toWindow_) frame_.Destroy();
  else frame_.Ensure(screenW_, screenH_, direct_);
  // Cleared to black by the first camera that does not clear it itself, or at the end.
  sceneNeedsClear_ = true;
  begun_ = true;
}

void FrameTargets::ClearScene() {
  const FrameTarget& scene = Scene();
  glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo.get());
  glViewport(0, 0, scene.width, scene.height);
  // glClear obeys the scissor box and write masks, so state left by an earlier pass could keep
  // pixels from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  sceneNeedsClear_ = false;
}

void FrameTargets::ClearBeforeCamera(const Camera& camera) {
  if (!sceneNeedsClear_) return;
  // Skybox counts because the sky covers what the geometry leaves.
  const bool clearsAll = camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
  if (!clearsAll) ClearScene();
  sceneNeedsClear_ = false;
}

void FrameTargets::ClearIfUntouched() {
  if (sceneNeedsClear_) ClearScene();
}

}  // namespace engine
