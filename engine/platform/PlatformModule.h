#pragma once
// The platform frame step: pumps SDL events, handles quit, resize, F11 (fullscreen) and
// F12 (screenshot request), and hands every event to subscribers (the input module).
//
// The module owns the window: a resizable, high-DPI aware SDL window with an OpenGL 3.3
// core context and vsync, or with WindowOptions::headless SDL's offscreen driver at the
// given size (--screen, default 1280x720), where HasGL() may be false. Add it first, before
// the input module, so that events reach input in the same frame; CreateWindowAndRenderer
// (engine/render/RenderModule.h) adds it together with the renderer. Quit events end the
// engine's loop; F12 makes the renderer write "screenshot-<date>-<time>.png" into the
// engine's data folder. Window focus and minimising go to Application.

#include <functional>
#include <memory>

#include <SDL2/SDL_events.h>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/platform/Window.h"

namespace engine {

class PlatformModule : public EngineModule {
 public:
  using Listener = std::function<void(const SDL_Event&)>;

  // Opens the window (or the offscreen one when headless). Throws WindowError when a real
  // window cannot be opened.
  explicit PlatformModule(const WindowOptions& options);
  ~PlatformModule() override;

  void BeginFrame() override;

  // Every SDL event, in arrival order, during BeginFrame. Returns an id for Unsubscribe.
  Subscription Subscribe(Listener listener) { return events_.Subscribe(std::move(listener)); }
  void Unsubscribe(Subscription id) { events_.Unsubscribe(id); }
  // Hands an event to the subscribers as if SDL had delivered it (scripted input, tests).
  void Dispatch(const SDL_Event& event);
  // F11 and F12 as the player's key press does them; other keys do nothing here.
  void PressFunctionKey(SDL_Keycode key);

  Window& window() { return *window_; }

  // Raised when the player presses F12 (or the key the input module binds instead); the
  // renderer writes a PNG into the data folder.
  Event<> ScreenshotRequested;
  // False once the screenshot is bound to another key than F12.
  bool screenshotOnF12 = true;
  // Raised after the window changed size (the new drawable size is in Screen).
  Event<> Resized;

 private:
  std::unique_ptr<Window> window_;
  Event<const SDL_Event&> events_;
};

}  // namespace engine
