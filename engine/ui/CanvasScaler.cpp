#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(const Vec2& screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float wide = screen.x / referenceResolution.x;
  const float high = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(wide, high);
    case ScreenMatchMode::Shrink:
      return std::max(wide, high);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(wide) + (std::log2(high) - std::log2(wide)) * m);
}

}  // namespace engine
