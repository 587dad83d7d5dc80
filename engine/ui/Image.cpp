/*
 * Each painter turns a widget's frame into a single overlay quad, or none when nothing would show.
 * A filled image first trims its rectangle and its texture coordinates by the same fraction, so
 * the sprite is cut off rather than squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Overlay.h"

namespace engine {

void Image::Paint(Overlay& overlay, const UiFrame& frame, float) {
  Rect r = frame.screenRect();
  Rect uv{0, 0, 1, 1};
  if (type == Type::Filled) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      const float w = r.width * amount;
      // On a 200 wide box with amount 0.25, w is 50: x moves by 150 and uv starts at 0.75, so the
      // right edge stays put.
      if (fillOrigin == 1) {
        r.x += r.width - w;
        uv.x = 1 - amount;
      }
      r.width = w;
      uv.width = amount;
    } else {
      const float h = r.height * amount;
      if (fillOrigin == 1) {
        r.y += r.height - h;
        uv.y = 1 - amount;
      }
      r.height = h;
      uv.height = amount;
    }
  }
  if (r.width <= 0 || r.height <= 0) return;
  const float pixels = cornerRadius * std::min(std::abs(frame.scale.x), std::abs(frame.scale.y));
  overlay.AddQuad(r, drawColor(), pixels, sprite, uv);
}

void RawImage::Paint(Overlay& overlay, const UiFrame& frame, float) {
  const Rect r = frame.screenRect();
  if (r.width <= 0 || r.height <= 0) return;
  overlay.AddQuad(r, drawColor(), 0, texture, uvRect);
}

}  // namespace engine
