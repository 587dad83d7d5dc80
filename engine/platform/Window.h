#pragma once
// The SDL window and its OpenGL 3.3 core context. Headless runs use SDL's offscreen video
// driver; when no GL context can be had there, HasGL() is false and the renderer draws nothing.

#include <memory>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Ferrolune";
  int width = 1280;   // window size, or the offscreen size when headless
  int height = 720;
  bool headless = false;
  // Headless only: false opens no GL context at all, so the renderer draws nothing.
  bool drawing = true;
  bool vsync = true;
  bool resizable = true;
  bool fullscreen = false;
};

// Thrown when a real (non-headless) window cannot be opened, e.g. no display.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window of the running game, or null.
  static Window* Current();

  bool HasGL() const { return glContext_ != nullptr; }
  bool headless() const { return options_.headless; }
  // False when the run was asked to draw nothing at all (no GL context, no overlay).
  bool drawing() const { return options_.drawing || !options_.headless; }
  // Size in window units and in drawable pixels (they differ on high-DPI screens).
  glm::ivec2 Size() const;
  glm::ivec2 DrawableSize() const;
  float Dpi() const;
  void SwapBuffers();

  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool value);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  // Re-reads the sizes after a resize and updates Screen.
  void RefreshSize();

  SDL_Window* sdlWindow() const { return window_; }
  // Why there is no GL context, for the log; empty when there is one.
  const std::string& glError() const { return glError_; }

  // Raised first thing in the destructor, while the GL context is still current, so GPU
  // objects can be released in it.
  Event<> Closing;

 private:
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
  bool sdlStarted_ = false;
  std::string glError_;
};

}  // namespace engine
