#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float MatchedScale(const CanvasScaler& s, float wide, float high) {
  switch (s.screenMatchMode) {
    case CanvasScaler::ScreenMatchMode::Expand:
      return std::min(wide, high);
    case CanvasScaler::ScreenMatchMode::Shrink:
      return std::max(wide, high);
    case CanvasScaler::ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float m = std::clamp(s.matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(wide) + (std::log2(high) - std::log2(wide)) * m);
}

}  // namespace

float CanvasScaler::ScaleFor(const Vec2& screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float scale = MatchedScale(*this, screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  if (safeSize.x > 0) scale = std::min(scale, screen.x / safeSize.x);
  if (safeSize.y > 0) scale = std::min(scale, screen.y / safeSize.y);
  return scale;
}

}  // namespace engine
