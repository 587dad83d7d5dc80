#pragma once
// The 3D view onto the frame: through the post shader's effects, or a scaled copy. It keeps
// the main view's last two matrices for motion blur and its clip range for depth of field.

#include "engine/core/Math.h"
#include "engine/render/GLObject.h"

namespace engine {

class Camera;
struct FrameTarget;
struct PostProcessProfile;
struct RenderStats;

class PostPass {
 public:
  PostPass();

  // After a camera drew into the 3D view (not into a render texture).
  void RememberView(const Camera& camera, const Mat4& viewProj);
  // From the scene's own target into the bound frame.
  void Apply(const FrameTarget& scene, const FrameTarget& frame, const PostProcessProfile& profile, RenderStats& stats);

 private:
  void DrawEffects(const FrameTarget& scene, const FrameTarget& frame, const PostProcessProfile& profile, RenderStats& stats);

  GLObject emptyVao_;
  Mat4 prevViewProj_{1};
  Mat4 lastViewProj_{1};
  Vec2 lastClip_{0.3f, 1000};
  bool havePrev_ = false;
};

}  // namespace engine
