#pragma once
// The renderer as an engine module: each frame draws every enabled camera of active objects
// in depth order, then the overlay, and presents. Without a GL context (no window, or the
// offscreen driver could not give one) it runs as the null renderer: same API, no pixels.
//
// Wiring a game (once, before any scene loads):
//   engine::WindowOptions w;  w.width = 1280; w.height = 720; w.headless = headless;
//   engine::RenderModule& render = engine::CreateWindowAndRenderer(engine, w);
//   ... add the input module (it subscribes to the platform module) and the UI module ...
//   ... at exit: render.SaveScreenshot("out.png");
// CreateRenderer / CreateWindowAndRenderer also register the render component types
// (RegisterRenderTypes) and asset loaders (RegisterRenderLoaders) with the engine, and set
// the quality presets from the project's quality levels.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/render/Overlay.h"
#include "engine/platform/Window.h"

namespace engine {

class Engine;
class Camera;
class GLRenderer;
class PlatformModule;

class RenderModule : public EngineModule {
 public:
  // window may be null (or have no GL): the null renderer. F12 screenshots come from
  // platform when given (else from the current engine's platform module).
  explicit RenderModule(Window* window, PlatformModule* platform = nullptr);
  ~RenderModule() override;

  void Render() override;

  bool IsNull() const { return gl_ == nullptr; }
  Overlay& overlay() { return overlay_; }
  // Called every frame after the cameras, in registration order, to fill the overlay.
  Subscription AddOverlayPainter(std::function<void(Overlay&)> painter) { return painters_.Subscribe(std::move(painter)); }
  void RemoveOverlayPainter(Subscription id) { painters_.Unsubscribe(id); }

  // Writes a PNG of the last presented frame; false when there is none (null renderer)
  // or the file cannot be written (a link is never written through; `problem` says why).
  bool SaveScreenshot(const std::filesystem::path& file, std::string* problem = nullptr);
  // The last presented frame as a texture (RGBA8, bottom row first); null when there is none.
  std::shared_ptr<Texture> CaptureFrame();
  // Renders one camera now into its target (Camera::Render()).
  void RenderCamera(Camera& camera);
  // Frames presented so far.
  int framesRendered() const { return framesRendered_; }
  // Keeps every frame readable for SaveScreenshot and CaptureFrame. Off (the default), a
  // window's frames go straight into the window, saving a copy each; headless frames are
  // always kept.
  void KeepFrames(bool keep) { keepFrames_ = keep; }

  GLRenderer* gl() { return gl_.get(); }
  // The first problem met while drawing (a shader that does not compile), as one line: the
  // game cannot be shown as made. The ones after it go to stderr.
  const std::optional<std::string>& fatalError() const { return fatalError_; }

  // Raised after an F12 screenshot was written, with its file (the UI shows a note).
  Event<const std::filesystem::path&> ScreenshotSaved;

 private:
  void WriteRequestedScreenshot();
  void Report(const std::string& problem);
  void OnWindowClosing();

  Window* window_ = nullptr;
  PlatformModule* platform_ = nullptr;
  std::unique_ptr<GLRenderer> gl_;
  Overlay overlay_;
  Event<Overlay&> painters_;
  Subscription screenshotSub_ = 0;
  Subscription closingSub_ = 0;
  bool screenshotPending_ = false;
  bool keepFrames_ = false;
  std::string lastProblem_;
  std::optional<std::string> fatalError_;
  std::vector<Camera*> cameras_;  // this frame's, reused
  int framesRendered_ = 0;
};

// Adds the renderer to the engine: the GL one when window has a GL context, else the null one.
RenderModule& CreateRenderer(Engine& engine, Window* window);
// Adds the platform module (the window, or the offscreen one when options.headless) and the
// renderer on it. Headless never fails: without GL it gives the null renderer. A real window
// that cannot be opened throws WindowError.
RenderModule& CreateWindowAndRenderer(Engine& engine, const WindowOptions& options);

}  // namespace engine
