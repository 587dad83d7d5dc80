/*
 * Turns a screen size into pixels per canvas unit: a fixed factor, or a ratio to the reference
 * resolution that is then capped by the safe size.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(const Vec2& screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Keeps zero and negative sizes out of the divisions and logarithms below.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const Vec2 ratio(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  float scale = 1;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      scale = std::min(ratio.x, ratio.y);
      break;
    case ScreenMatchMode::Shrink:
      scale = std::max(ratio.x, ratio.y);
      break;
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blended in log space; kept until the screen, the reference or the weight changes.
      const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      if (ratio != blendedFrom_ || m != blendedWeight_) {
        // A 3840 x 1080 screen on the default reference has ratios 2 and 1, giving 2 ^ 0.5, about
        // 1.41; the safe height then lowers it to 1080 / 960 = 1.125.
        blended_ = std::exp2(std::log2(ratio.x) + (std::log2(ratio.y) - std::log2(ratio.x)) * m);
        blendedFrom_ = ratio;
        blendedWeight_ = m;
      }
      scale = blended_;
      break;
    }
  }
  if (safeSize.x > 0) scale = std::min(scale, screen.x / safeSize.x);
  if (safeSize.y > 0) scale = std::min(scale, screen.y / safeSize.y);
  return scale;
}

}  // namespace engine
