#pragma once
// The 2D overlay: a per-frame list of draws in screen pixels (origin lower left, the same
// space as touch positions), drawn after every camera in submission order, then cleared.
// Canvases fill it each frame from a painter registered with RenderModule::AddOverlayPainter
// (called during Render, after the cameras), or by calling Add* before Render.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// Optional rotation and scale of a quad about a pivot in screen pixels.
struct Transform2D {
  Vec2 pivot{0, 0};
  float rotationDegrees = 0;  // counter-clockwise
  Vec2 scale{1, 1};
  Vec2 Apply(const Vec2& p) const;
};

struct OverlayDraw {
  Rect rect;
  Color color;
  float cornerRadius = 0;
  std::shared_ptr<Texture> texture;  // null: plain colour
  Rect uv{0, 0, 1, 1};
  bool text = false;                 // texture is a glyph atlas (coverage in alpha)
  std::optional<Rect> clip;          // the active clip rectangle, if any
  std::optional<Transform2D> transform;
};

class Overlay {
 public:
  void AddQuad(const Rect& rect, const Color& color, float cornerRadius = 0,
               std::shared_ptr<Texture> texture = nullptr, const Rect& uvRect = {0, 0, 1, 1},
               const std::optional<Transform2D>& transform = std::nullopt);
  // A laid-out text whose layout rectangle has its lower-left corner at origin.
  void AddText(const TextLayout& layout, const Vec2& origin, const Color& color,
               const std::optional<Transform2D>& transform = std::nullopt);
  // Clips the following draws to a rectangle (intersected with the current clip).
  void PushClip(const Rect& rect);
  void PopClip();

  const std::vector<OverlayDraw>& draws() const { return draws_; }
  void Clear();

  // Off for frames nobody draws (no renderer): painters still work out what outlasts the
  // frame, such as text layouts, and the overlay keeps no draws.
  bool drawn() const { return drawn_; }
  void SetDrawn(bool drawn) { drawn_ = drawn; }

 private:
  bool drawn_ = true;
  std::vector<OverlayDraw> draws_;
  std::vector<Rect> clips_;
};

}  // namespace engine
