#pragma once
// How a window slides: the easing curve and the length of one slide.

#include "engine/core/Codec.h"
#include "game/foundation/EaseType.h"

namespace GUI {

struct GUIAnimation {
  Math::EaseType Easing = Math::EaseType::ExponentialOut;
  float Duration = 1.5f;

  static void Describe(engine::RecordFields<GUIAnimation>& f) {
    f.Field("Easing", &GUIAnimation::Easing);
    f.Field("Duration", &GUIAnimation::Duration);
  }
};

}  // namespace GUI
