#pragma once
// The tints a selectable fades its target graphic to, by state.

#include "engine/core/Codec.h"
#include "engine/core/Math.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor = Color::FromBytes(226, 226, 226);  // plain to see under the mouse
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds of real time

  static void Describe(RecordFields<ColorBlock>& f) {
    f.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
  }
};

}  // namespace engine
