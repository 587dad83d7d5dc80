#pragma once
// Two one-axis touch joysticks: a touch on the left half of the screen steers sideways, one on
// the right half forward and back. A joystick appears at the finger, its knob follows along its
// axis, and on release the value drops to 0, the knob glides home and the joystick fades out.
// The player's control settings may keep the joysticks at their home places, scale them,
// add a dead zone, swap the halves, or make the left one a single two-axis stick that any
// touch drives.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/level/JoystickData.h"

namespace Player {

class MobileTouch : public engine::Behaviour {
 public:
  static inline engine::Ref<MobileTouch> Instance;

  bool TakeInput = true;
  JoystickData Left;
  JoystickData Right;
  engine::Vec2 Padding{16, 10};
  float ReleaseTime = 0.5f;
  float FadeTime = 0.7f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void OnDragBegin(JoystickData& data, const engine::Vec2& touchPos);
  void OnDrag(JoystickData& data, const engine::Vec2& touchPos, bool horizontal);
  void OnDragEnd(JoystickData& data);

  // What the sticks steer: sideways, forward.
  engine::Vec2 Steering() const;

 private:
  void MeasureOnRescale();
  // Size and shape from the control settings, on the prefab's measures.
  void ApplySettings();
  // The one stick of one-stick play: its knob follows the finger on both axes.
  void OnDrag2D(JoystickData& data, const engine::Vec2& touchPos);

  float _measuredScale = 0;  // the canvas scale the sizes were measured at
};

}  // namespace Player
