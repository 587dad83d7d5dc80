#pragma once
// The size of the frame being rendered, in pixels: the window's drawable size, or the
// offscreen size from --screen (default 1280x720) when headless.

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // Set by the window and the renderer; tests may set it too.
  static void Set(int width, int height, float dpi = 96.0f);
};

}  // namespace engine
