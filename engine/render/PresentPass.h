#pragma once
// The finished frame to the window, or back to the caller as pixels.

#include <cstdint>
#include <vector>

namespace engine {

class FrameTargets;
class Window;

class PresentPass {
 public:
  // An offscreen window shows nothing: the frame stays in its target for screenshots. It
  // waits for the frame as a display would, so frames never queue up unfinished.
  static void Present(Window& window, const FrameTargets& targets);
  // The frame's own target, RGBA8 bottom row first, alpha forced opaque.
  static void ReadFrame(const FrameTargets& targets, std::vector<std::uint8_t>& rgba, int& width, int& height);
};

}  // namespace engine
