/*
 * Drains SDL's queue once a frame and sends each event through Dispatch, which updates the engine,
 * window and application state before passing the event to subscribers. Scripted events enter at
 * Dispatch too, so they have the same effects as real ones.
 */
#include "engine/platform/PlatformModule.h"

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace engine {

PlatformModule::PlatformModule(const WindowOptions& options) : window_(std::make_unique<Window>(options)) {}

PlatformModule::~PlatformModule() = default;

void PlatformModule::BeginFrame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event);
}

void PlatformModule::Dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (Engine* e = Engine::TryCurrent()) e->Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL follows SIZE_CHANGED with RESIZED when the resize came from outside the program, so
        // Resized can be raised twice for one change.
        case SDL_WINDOWEVENT_RESIZED:
          window_->RefreshSize();
          Resized.Invoke();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: Application::SetMinimized(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: Application::SetMinimized(false); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      // Repeats are dropped, or holding F11 would keep flipping fullscreen.
      if (!event.key.repeat) PressFunctionKey(event.key.keysym.sym);
      break;
    default:
      break;
  }
  // Runs last, so listeners to a resize already find the refreshed size.
  events_.Invoke(event);
}

void PlatformModule::PressFunctionKey(SDL_Keycode key) {
  if (key == SDLK_F11) {
    window_->ToggleFullscreen();
    Resized.Invoke();
  } else if (key == SDLK_F12 && screenshotOnF12) {
    ScreenshotRequested.Invoke();
  }
}

}  // namespace engine
