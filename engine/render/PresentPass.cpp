/*
 * Hands a finished frame to the window or reads it back into memory. Present just swaps when the
 * frame was drawn straight into the window; otherwise it first copies the frame's own target
 * there, unless the window is headless. ReadFrame reads that same target, so it needs a frame that
 * was kept.
 */
#include "engine/render/PresentPass.h"

#include "engine/render/GL.h"

#include "engine/platform/Window.h"
#include "engine/render/FrameTargets.h"

namespace engine {

void PresentPass::Present(Window& window, const FrameTargets& targets) {
  if (targets.toWindow()) {
    window.SwapBuffers();
    return;
  }
  const FrameTarget& frame = targets.OwnFrame();
  if (!frame.fbo) return;
  if (window.headless()) {
    glFinish();
    return;
  }
  const glm::ivec2 d = window.DrawableSize();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At equal sizes nearest copies exactly; linear smooths a stretch, as from 1280 to 2560 pixels.
  glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, d.x, d.y, GL_COLOR_BUFFER_BIT,
                    d.x == frame.width && d.y == frame.height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window.SwapBuffers();
}

void PresentPass::ReadFrame(const FrameTargets& targets, std::vector<std::uint8_t>& rgba, int& width, int& height) {
  const FrameTarget& frame = targets.OwnFrame();
  width = frame.width;
  height = frame.height;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo.get());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  for (std::size_t k = 3; k < rgba.size(); k += 4) rgba[k] = 255;
}

}  // namespace engine
