#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Font* Text::font() {
  // A font that cannot be used is reported once, as an error of this label, which stops the
  // run; meanwhile labels draw nothing.
  static bool missing[2] = {false, false};
  bool& reported = missing[bold ? 1 : 0];
  if (reported) return nullptr;
  try {
    return Font::Default(bold).get();
  } catch (const std::exception& e) {
    World::ReportHookError(*this, "font", e);
    reported = true;
    return nullptr;
  }
}

const TextLayout* Text::LayoutFor(Cached& cache, const Key& key) {
  Font* f = font();
  if (!f) return nullptr;
  // A layout stays until its text or settings change, or the font's atlas is rebuilt.
  if (cache.valid && cache.key == key && cache.text == text && cache.layout.atlasVersion == f->atlasVersion())
    return &cache.layout;
  f->LayoutInto(cache.layout, text, key.fontSize, key.width, key.height, key.alignment, key.wrap, key.limit);
  cache.text = text;
  cache.key = key;
  cache.valid = true;
  return &cache.layout;
}

int Text::characterCount() const { return static_cast<int>(DecodeUtf8(text).size()); }

void Text::SetSizeScale(float scale) { sizeScale_ = std::clamp(scale, 1.0f, 2.0f); }

bool Text::FitsAt(Font& f, float pixels, const Vec2& rectPixels) {
  f.LayoutInto(fitScratch_, text, pixels, rectPixels.x, rectPixels.y, TextAnchor::UpperLeft, wrap, -1);
  constexpr float kSlack = 1.0f;
  return fitScratch_.preferredSize.x <= rectPixels.x + kSlack && fitScratch_.preferredSize.y <= rectPixels.y + kSlack;
}

float Text::DrawnPixelSize(float basePixels, const Vec2& rectPixels) {
  if (sizeScale_ <= 1) return basePixels;
  const Fitted want{text, basePixels, sizeScale_, rectPixels, wrap, bold, 0, true};
  if (fitted_.valid && fitted_.text == want.text && fitted_.base == want.base && fitted_.scale == want.scale &&
      fitted_.rect == want.rect && fitted_.wrap == want.wrap && fitted_.bold == want.bold)
    return fitted_.pixels;
  fitted_ = want;
  Font* f = font();
  const float grown = basePixels * sizeScale_;
  if (!f || FitsAt(*f, grown, rectPixels)) {
    fitted_.pixels = grown;
  } else {
    // The largest size between the label's own and the grown one that still fits, to within
    // half a pixel; a label that overflows at its own size stays at it.
    float lo = basePixels, hi = grown;
    while (hi - lo > 0.5f) {
      const float mid = (lo + hi) * 0.5f;
      (FitsAt(*f, mid, rectPixels) ? lo : hi) = mid;
    }
    fitted_.pixels = lo;
  }
  return fitted_.pixels;
}

float Text::preferredWidth() {
  const Key key{static_cast<float>(fontSize) * sizeScale_, 1e9f, 1e9f, TextAnchor::UpperLeft, false, bold, -1};
  const TextLayout* l = LayoutFor(measuredWidth_, key);
  return l ? l->preferredSize.x : 0.0f;
}

float Text::preferredHeight() {
  const RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 1e9f;
  const Key key{static_cast<float>(fontSize) * sizeScale_, wrap ? width : 1e9f, 1e9f, TextAnchor::UpperLeft, wrap, bold, -1};
  const TextLayout* l = LayoutFor(measuredHeight_, key);
  return l ? l->preferredSize.y : 0.0f;
}

void Text::Paint(Overlay& overlay, const UiFrame& frame, float canvasScale) {
  if (text.empty() || maxVisibleCharacters == 0 || fontSize <= 0 || canvasScale <= 0) return;
  // Laid out at the canvas's pixel size; the local scales (a pulsing button) are applied as
  // a transform so the glyph atlas stays the same.
  const Vec2 size = frame.rect.size() * canvasScale;
  const Key key{DrawnPixelSize(static_cast<float>(fontSize) * canvasScale, size), size.x, size.y, alignment, wrap, bold, maxVisibleCharacters};
  if (!prewarm.empty() && !(prewarmed_ == key))
    if (Font* f = font()) {
      TextLayout scratch;
      f->LayoutInto(scratch, prewarm, key.fontSize, 1e9f, 1e9f, TextAnchor::UpperLeft, false, -1);
      prewarmed_ = key;
    }
  const TextLayout* layout = LayoutFor(drawn_, key);
  if (!layout || layout->glyphs.empty()) return;
  const Vec2 origin = frame.origin + frame.rect.min() * canvasScale;
  const Vec2 extra = frame.scale / canvasScale;
  std::optional<Transform2D> transform;
  if (std::abs(extra.x - 1) > 1e-4f || std::abs(extra.y - 1) > 1e-4f) transform = Transform2D{frame.origin, 0, extra};
  overlay.AddText(*layout, origin, drawColor(), transform);
}

}  // namespace engine
