#pragma once
// The OpenGL 3.3 forward renderer behind RenderModule: frame targets at the render scale,
// the shadow map, scene passes per camera, post-processing, the overlay and presenting.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameTargets.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/Overlay.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/PostPass.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/ScenePass.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/SkyPass.h"
#include "engine/render/WorldTextPass.h"

namespace engine {

class Camera;
class Light;
class Window;
class World;
class Texture;
struct EnvironmentSettings;

class GLRenderer {
 public:
  explicit GLRenderer(Window& window);
  ~GLRenderer();
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Sizes the frame targets for a screen of width x height pixels and clears them; with
  // postProcessing the 3D view gets a target of its own for the effects to read. Without
  // keepFrame a window's frame is drawn into the window itself and cannot be read back.
  void BeginFrame(int width, int height, bool postProcessing = false, bool keepFrame = true);
  // Draws one camera into its render texture, or into the frame's 3D view.
  void DrawCamera(Camera& camera);
  // Post-processing, the overlay, then the frame goes to the window.
  void FinishFrame(const Overlay& overlay, const PostProcessProfile& profile);
  void Present();
  // The last finished frame, RGBA8 bottom row first; false before the first frame and for a
  // frame drawn straight into the window.
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
  bool FrameReadable() const { return frameReady_ && !targets_.toWindow() && targets_.OwnFrame().fbo; }

  using Stats = RenderStats;
  const Stats& stats() const { return stats_; }
  // How many renderers each draw call of the last camera's scene took, in drawing order.
  std::vector<int> SceneBatchSizes() const { return scene_.BatchSizes(); }
  // Problems met while drawing (a shader that does not compile), each once; cleared here.
  std::vector<std::string> TakeProblems() { return std::exchange(problems_, {}); }

 private:
  // Marks the GL context current for the renderer's lifetime: made first, ended last.
  struct ContextScope {
    ContextScope();
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
  };
  // Where a camera draws: its render texture or the frame's 3D view.
  struct CameraTarget {
    unsigned fbo = 0;
    int width = 0, height = 0;
    bool toTexture = false;
  };
  // Sizes the frame targets at the last screen size (or 1280 x 720) if no frame began.
  void EnsureBegun();
  bool TargetOf(const Camera& camera, CameraTarget& target);
  FrameData FrameDataFor(const Camera& camera, const Mat4& viewProj, const Light* light, const EnvironmentSettings& env);
  void DrawShadows(const Camera& camera, const Light* light, FrameData& f);
  void ClearForCamera(const Camera& camera, const CameraTarget& target);

  ContextScope context_;
  Window& window_;
  FrameTargets targets_;
  ShadowPass shadow_;
  ScenePass scene_;
  SkyPass sky_;
  WorldTextPass worldText_;
  PostPass post_;
  OverlayPass overlay_;
  ProgramStamps stamps_;
  std::shared_ptr<Texture> white_;
  int passCounter_ = 0;
  bool frameReady_ = false;
  Stats stats_;
  std::vector<std::string> problems_;
};

}  // namespace engine
