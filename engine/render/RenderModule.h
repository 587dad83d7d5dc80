#pragma once
// The renderer as an engine module: each frame draws every enabled camera of active objects
// in depth order, then the overlay, and presents. Without a GL context (no window, or the
// offscreen driver could not give one) it runs as the null renderer: same API, no pixels.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/render/Overlay.h"

namespace engine {

class Engine;
class Window;
class Camera;
class GLRenderer;

class RenderModule : public EngineModule {
 public:
  // window may be null (or have no GL): the null renderer.
  explicit RenderModule(Window* window);
  ~RenderModule() override;

  void Render() override;

  bool IsNull() const { return gl_ == nullptr; }
  Overlay& overlay() { return overlay_; }
  // Called every frame after the cameras, in registration order, to fill the overlay.
  Subscription AddOverlayPainter(std::function<void(Overlay&)> painter) { return painters_.Subscribe(std::move(painter)); }
  void RemoveOverlayPainter(Subscription id) { painters_.Unsubscribe(id); }

  // Writes a PNG of the last presented frame; false when there is none (null renderer).
  bool SaveScreenshot(const std::filesystem::path& file);
  // Renders one camera now into its target (Camera::Render()).
  void RenderCamera(Camera& camera);
  // Frames presented so far.
  int framesRendered() const { return framesRendered_; }

  GLRenderer* gl() { return gl_.get(); }

 private:
  Window* window_ = nullptr;
  std::unique_ptr<GLRenderer> gl_;
  Overlay overlay_;
  Event<Overlay&> painters_;
  Subscription screenshotSub_ = 0;
  bool screenshotPending_ = false;
  int framesRendered_ = 0;
};

// Adds the renderer to the engine: the GL one when window has a GL context, else the null one.
RenderModule& CreateRenderer(Engine& engine, Window* window);

}  // namespace engine
