/*
 * Builds a flat list of draws, in the order added, from quads and laid-out text. Each draw carries
 * its own copy of the clip and transform, so a later PushClip or PopClip leaves earlier draws
 * alone. While the overlay is set as not drawn, adding does nothing but the clip stack still
 * moves, so pushes and pops stay paired.
 */
#include "engine/render/Overlay.h"

#include <cmath>

namespace engine {

Vec2 Transform2D::Apply(const Vec2& p) const {
  const float r = glm::radians(rotationDegrees);
  const float c = std::cos(r), s = std::sin(r);
  // Scale comes before rotation: with pivot (10, 10), scale (2, 1) and 90 degrees, the point (11,
  // 10) becomes (10, 12).
  const Vec2 d = (p - pivot) * scale;
  return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

void Overlay::AddQuad(const Rect& rect, const Color& color, float cornerRadius, std::shared_ptr<Texture> texture,
                      const Rect& uvRect, const std::optional<Transform2D>& transform) {
  if (!drawn_) return;
  OverlayDraw d;
  d.rect = rect;
  d.color = color;
  d.cornerRadius = cornerRadius;
  d.texture = std::move(texture);
  d.uv = uvRect;
  if (!clips_.empty()) d.clip = clips_.back();
  d.transform = transform;
  draws_.push_back(std::move(d));
}

void Overlay::AddText(const TextLayout& layout, const Vec2& origin, const Color& color,
                      const std::optional<Transform2D>& transform) {
  if (!drawn_) return;
  for (const GlyphQuad& g : layout.glyphs) {
    OverlayDraw d;
    d.rect = {origin.x + g.rect.x, origin.y + g.rect.y, g.rect.width, g.rect.height};
    d.color = color;
    d.texture = layout.atlas;
    d.uv = g.uv;
    d.text = true;
    if (!clips_.empty()) d.clip = clips_.back();
    d.transform = transform;
    draws_.push_back(std::move(d));
  }
}

void Overlay::PushClip(const Rect& rect) {
  clips_.push_back(clips_.empty() ? rect : Rect::Intersect(clips_.back(), rect));
}

void Overlay::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void Overlay::Clear() {
  draws_.clear();
  clips_.clear();
}

}  // namespace engine
