#pragma once
// How a canvas's reference layout is scaled to the screen. The default scales with the
// screen size from a 1920 x 1080 reference, matching width and height half and half in
// log space: factor = 2 ^ lerp(log2(W / 1920), log2(H / 1080), 0.5).
//
// Whatever the screen's shape, the factor is then lowered where needed so that a box of
// safeSize canvas units, centred, still fits on the screen: windows authored inside that box
// fit any screen from a tall phone to an ultra-wide monitor. Anchored parts (a HUD's corners)
// follow the screen's edges.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vec2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
  // ScaleWithScreenSize: the canvas units that always fit on the screen; 0 on an axis: no limit.
  Vec2 safeSize{kDefaultSafeWidth, kDefaultSafeHeight};

  static constexpr float kDefaultSafeWidth = 1200;
  static constexpr float kDefaultSafeHeight = 960;

  // Screen pixels per canvas unit on a screen of that size; 1 for an empty screen.
  float ScaleFor(const Vec2& screenSize) const;

 private:
  // The last blend of the width and height scales, with what it was worked out from: every
  // walk of a canvas asks again with the same screen.
  mutable Vec2 blendedFrom_{0, 0};
  mutable float blendedWeight_ = -1;
  mutable float blended_ = 1;
};

}  // namespace engine
