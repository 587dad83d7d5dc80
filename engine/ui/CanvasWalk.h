#pragma once
// Walks of the shown canvases: drawing, hit-testing and layout, all in one place so they
// agree on what is shown (active objects, enabled canvases, clipping by masks and scroll lists).

#include "engine/core/Math.h"

namespace engine {

class Graphic;
class Overlay;

namespace ui {

void PaintCanvases(Overlay& overlay);
// The topmost graphic catching pointers at a screen position, or null.
Graphic* RaycastCanvases(const Vec2& screenPosition);
void LayoutCanvases();

}  // namespace ui
}  // namespace engine
