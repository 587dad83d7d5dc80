#pragma once
// Walks of the shown canvases: drawing, hit-testing and layout, all in one place so they
// agree on what is shown (active objects, enabled canvases, clipping by masks and scroll lists).

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;
class Overlay;

namespace ui {

// Told after each graphic painted, with the range of overlay draws it added and the canvas's
// scale factor.
using PaintListener = std::function<void(const Graphic&, std::size_t firstDraw, std::size_t endDraw)>;
// Told after each root canvas painted (the focus ring draws there, below the canvases above).
using CanvasListener = std::function<void(const Canvas&)>;

// The walks over several canvases take the shown root canvases in drawing order, as
// Canvas::ActiveRootCanvases lists them.
void PaintCanvases(Overlay& overlay, const std::vector<Canvas*>& canvases, const CanvasListener& afterCanvas = {});
// One root canvas, as PaintCanvases draws it.
void PaintCanvas(Overlay& overlay, const Canvas& canvas, const PaintListener& painted = {});
// The topmost graphic catching pointers at a screen position, or null.
Graphic* RaycastCanvases(const std::vector<Canvas*>& canvases, const Vec2& screenPosition);
void LayoutCanvases(const std::vector<Canvas*>& canvases);
// One root canvas, shown or not.
void LayoutCanvas(const Canvas& canvas);

}  // namespace ui
}  // namespace engine
