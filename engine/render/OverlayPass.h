#pragma once
// The 2D overlay over the finished 3D view: quads in screen pixels, drawn in runs of the same
// texture and clip (plain quads join any run).

#include <vector>

#include "engine/render/VertexStream.h"

namespace engine {

class Overlay;
struct OverlayDraw;
struct RenderStats;

class OverlayPass {
 public:
  OverlayPass();

  // Into the bound framebuffer of width x height pixels.
  void Draw(const Overlay& overlay, int width, int height, unsigned whiteTexture, RenderStats& stats);

 private:
  // Vertices for every quad that can reach a pixel. A quad wholly off the screen or outside
  // its clip (a window slid away) is left out.
  void BuildVertices(const Overlay& overlay, int width, int height);
  void DrawRuns(unsigned whiteTexture, RenderStats& stats);

  VertexStream stream_;
  std::vector<float> vertices_;
  std::vector<const OverlayDraw*> shown_;  // the overlay draws that reach a pixel this frame
};

}  // namespace engine
