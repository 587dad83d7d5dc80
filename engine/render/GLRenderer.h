#pragma once
// The OpenGL 3.3 forward renderer behind RenderModule: frame targets at the render scale,
// the shadow map, scene passes per camera, post-processing, the overlay and presenting.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Overlay.h"
#include "engine/render/PostProcessing.h"

namespace engine {

class Camera;
class Window;
class World;
class Shader;
class Texture;
struct EnvironmentSettings;
struct FrameData;
struct QualityPreset;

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
  bool FrameReadable() const { return frameReady_ && !toWindow_ && frame_.fbo; }

  struct Stats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int shadowMapSize = 0;  // texels along a side of the last shadow map drawn
  };
  const Stats& stats() const { return stats_; }
  // Problems met while drawing (a shader that does not compile), each once; cleared here.
  std::vector<std::string> TakeProblems() { return std::exchange(problems_, {}); }

 private:
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  void EnsureTarget(Target& t, int w, int h, bool withDepthTexture);
  // Where the frame is put together: its own target, or the window.
  Target& Frame() { return toWindow_ ? windowTarget_ : frame_; }
  // Where the cameras draw the 3D view: its own target, or the frame itself.
  Target& Scene() { return direct_ ? Frame() : scene_; }
  void DestroyTarget(Target& t);
  void EnsureShadowMap(int size);
  void ClearScene();
  void DrawOverlay(const Overlay& overlay);
  void DrawSky(const Camera& camera, const Mat4& viewProj, const EnvironmentSettings& env);
  void BakeSkyGradient(const EnvironmentSettings& env);
  struct DrawItem;
  void CollectRenderers(World& world, const Camera& camera, int targetHeight);
  Mat4 DrawShadowMap(const Camera& camera, const Mat4& viewProj, const Vec3& lightDir, const QualityPreset& q);
  void DrawWorldText(World& world, const Camera& camera, const FrameData& f);

  Window& window_;
  Target scene_, frame_;
  Target windowTarget_;  // the window's own framebuffer
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  float shadowTexelSize_ = 1;  // of the map as last drawn, in its 0 … 1 coordinates
  unsigned emptyVao_ = 0, uiVao_ = 0, uiVbo_ = 0, textVao_ = 0, textVbo_ = 0;
  std::shared_ptr<Texture> white_;
  std::shared_ptr<Texture> skyGradient_;
  std::array<float, 10> skyGradientKey_{};
  std::vector<float> uiVertices_;
  std::vector<const OverlayDraw*> uiShown_;  // the overlay draws that reach a pixel this frame
  // Reused every camera pass: what passed the layer test, what the camera sees, and which
  // programs already have this pass's frame uniforms.
  std::vector<DrawItem> candidates_;
  std::vector<DrawItem> items_;
  std::vector<std::pair<unsigned, int>> stamps_;
  int passCounter_ = 0;
  Mat4 prevViewProj_{1};
  Mat4 lastViewProj_{1};
  Vec2 lastClip_{0.3f, 1000};
  bool havePrev_ = false;
  bool frameReady_ = false;
  bool sceneNeedsClear_ = true;
  bool begun_ = false;  // the frame targets have been sized once
  bool direct_ = false;
  bool toWindow_ = false;
  int screenW_ = 0, screenH_ = 0;
  int flushEvery_ = 0;  // scene draws sent on in runs of this many (software rasterisers); 0: never
  Stats stats_;
  std::vector<std::string> problems_;
};

}  // namespace engine
