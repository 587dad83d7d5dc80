/*
 * Keeps one process-wide frame size; Set turns non-positive sizes into 1, so callers can divide by
 * them, and dpi into 96.
 */
#include "engine/platform/Screen.h"

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 96.0f;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }
void Screen::Set(int width, int height, float dpi) {
  gWidth = width > 0 ? width : 1;
  gHeight = height > 0 ? height : 1;
  gDpi = dpi > 0 ? dpi : 96.0f;
}

}  // namespace engine
