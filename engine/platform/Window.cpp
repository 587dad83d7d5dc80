/*
 * Opens the SDL window with its GL context and keeps Screen told of the drawable size and DPI. The
 * constructor starts SDL's video, sets the context attributes, creates the window, then the
 * context, and last makes itself the current window. When one of these SDL steps fails, a windowed
 * run throws, while a headless run notes the reason in glError_ and stays usable without GL. In
 * headless runs the sizes come from the options, not from SDL.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/Screen.h"

namespace engine {
namespace {
Window* gCurrent = nullptr;

// Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these
// attributes.
void SetContextAttributes() {
#ifdef __EMSCRIPTEN__
  // WebGL 2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}
}  // namespace

Window::Window(const WindowOptions& options) : options_(options) {
  if (options_.width <= 0 || options_.height <= 0) throw WindowError("window size must be positive");
  // Headless runs use the offscreen driver unless the caller forced one.
  // The hint outlives this window: a windowed run after a headless one in the same process
  // must not inherit the offscreen driver.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // A headless run without SDL video still becomes the current window. sdlStarted_ stays false
  // there, so the destructor does not quit a subsystem that never started.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::string why = SDL_GetError();
    if (!options_.headless) throw WindowError("cannot open a window: " + why);
    glError_ = "SDL video: " + why;
    Screen::Set(options_.width, options_.height);
    gCurrent = this;
    return;
  }
  sdlStarted_ = true;
  // With no display to reach SDL falls back to a driver that shows nothing; a window was asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!options_.headless && !std::getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    // A constructor that throws gets no destructor call, so each throw after this point must first
    // undo by hand what was already set up.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
    const char* display = std::getenv("DISPLAY");
    throw WindowError(display && *display ? "cannot open the display \"" + std::string(display) + "\""
                                          : std::string("there is no display"));
  }
  SetContextAttributes();
  // Switching drawing off counts for headless runs alone; a visible window asks for GL in any
  // case.
  const bool wantsGL = options_.drawing || !options_.headless;
  Uint32 flags = (wantsGL ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!options_.headless) {
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else {
    flags |= SDL_WINDOW_HIDDEN;
  }
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    std::string why = SDL_GetError();
    if (!options_.headless) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      throw WindowError("cannot open a window: " + why);
    }
    glError_ = "window: " + why;
  } else if (!wantsGL) {
    glError_ = "drawing is switched off";
  } else {
    fullscreen_ = options_.fullscreen && !options_.headless;
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
      glError_ = std::string("GL 3.3 core context: ") + SDL_GetError();
      // A headless run keeps its window and goes on with a null context, which is what HasGL()
      // reports.
      if (!options_.headless) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError("cannot create an OpenGL 3.3 context: " + glError_);
      }
    } else {
      SDL_GL_MakeCurrent(window_, glContext_);
      // Headless frames must not wait for a display.
      SDL_GL_SetSwapInterval(options_.vsync && !options_.headless ? 1 : 0);
    }
  }
  gCurrent = this;
  RefreshSize();
}

// Tears down in reverse order of creation: listeners of Closing release their GPU objects first,
// then go the context, the window and the subsystem. A newer window that has become current in the
// meantime stays so.
Window::~Window() {
  Closing.Invoke();
  if (gCurrent == this) gCurrent = nullptr;
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Window* Window::Current() { return gCurrent; }

glm::ivec2 Window::Size() const {
  if (!window_ || options_.headless) return {options_.width, options_.height};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
  if (!window_ || options_.headless) return {options_.width, options_.height};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // A drawable size that is not positive gives way to the size in window units.
  if (w <= 0 || h <= 0) return Size();
  return {w, h};
}

float Window::Dpi() const {
  // 96 stands when headless, or when SDL cannot tell the display's DPI.
  float dpi = 96.0f;
  if (window_ && !options_.headless) {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;
  }
  return dpi;
}

void Window::SwapBuffers() {
  if (window_ && glContext_) SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool value) {
  if (!window_ || options_.headless || value == fullscreen_) return;
  // The flag follows SDL's success, so a refused switch leaves fullscreen_ at the old state and a
  // later toggle tries the same change again.
  if (SDL_SetWindowFullscreen(window_, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = value;
  RefreshSize();
}

void Window::RefreshSize() {
  const glm::ivec2 d = DrawableSize();
  Screen::Set(d.x, d.y, Dpi());
}

}  // namespace engine
