#pragma once
// One on-screen joystick of the touch controls: its background and knob, what was measured
// of them when created, the running release tweens and its output value.

#include "engine/core/Codec.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/CoroutineController.h"

namespace Player {

struct JoystickData {
  engine::Ref<engine::RectTransform> BgRect;
  engine::Ref<engine::RectTransform> KnobRect;
  engine::Ref<engine::Image> BgImg;
  engine::Ref<engine::Image> KnobImg;
  engine::Color BgImgColor{1, 1, 1, 1};
  engine::Color KnobImgColor{1, 1, 1, 1};
  float BgSize = 0;
  float KnobSize = 0;
  Coroutine::CoroutineController::Ptr CoroutineMove;
  Coroutine::CoroutineController::Ptr CoroutineFade;
  engine::Vec2 TouchPos{0, 0};
  float Value = 0;
  float ValueY = 0;  // the second axis of the one stick in one-stick play
  // As the prefab placed and sized it: the fixed sticks' home, the size the setting scales.
  engine::Vec2 HomeAnchor{0, 0};
  engine::Vec2 HomePosition{0, 0};
  engine::Vec2 BgSizeDelta{0, 0};
  engine::Vec2 KnobSizeDelta{0, 0};
  float BgCornerRadius = 0;

  static void Describe(engine::RecordFields<JoystickData>& f) {
    f.Field("BgRect", &JoystickData::BgRect);
    f.Field("KnobRect", &JoystickData::KnobRect);
  }
};

}  // namespace Player
