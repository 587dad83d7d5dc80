#pragma once
// The targets a frame is drawn into: the 3D view at the render scale, the frame at the
// screen's size, or the window itself where no copy is needed.

#include "engine/render/GLObject.h"

namespace engine {

class Camera;
class Window;

struct FrameTarget {
  GLObject fbo, color, depth;  // none for the window's own framebuffer
  int width = 0, height = 0;
  // Sized w x h with a colour texture and, when asked, a depth texture; kept when it is already.
  void Ensure(int w, int h, bool withDepthTexture);
  void Destroy();
};

class FrameTargets {
 public:
  // Sizes the targets for a screen of width x height pixels (see GLRenderer::BeginFrame).
  void Begin(const Window& window, int width, int height, bool postProcessing, bool keepFrame);
  bool begun() const { return begun_; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  // The 3D view is drawn straight into the frame, with no target of its own.
  bool direct() const { return direct_; }
  // The frame is drawn straight into the window.
  bool toWindow() const { return toWindow_; }

  // Where the frame is put together: its own target, or the window.
  FrameTarget& Frame() { return toWindow_ ? window_ : frame_; }
  // Where the cameras draw the 3D view: its own target, or the frame itself.
  FrameTarget& Scene() { return direct_ ? Frame() : scene_; }
  // The 3D view's own target, read by the effects.
  const FrameTarget& OwnScene() const { return scene_; }
  // The frame's own target; no framebuffer when the frame goes straight to the window.
  const FrameTarget& OwnFrame() const { return frame_; }

  // Before a camera draws into the 3D view: the first camera that does not clear all of it
  // itself clears it to black.
  void ClearBeforeCamera(const Camera& camera);
  // Clears the 3D view to black unless a camera did.
  void ClearIfUntouched();

 private:
  void ClearScene();

  FrameTarget scene_, frame_;
  FrameTarget window_;  // the window's own framebuffer
  bool sceneNeedsClear_ = true;
  bool begun_ = false;  // the targets have been sized once
  bool direct_ = false;
  bool toWindow_ = false;
  int screenW_ = 0, screenH_ = 0;
};

}  // namespace engine
