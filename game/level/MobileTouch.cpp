#include "game/level/MobileTouch.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiParts.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/level/ControlSettings.h"

namespace Player {

namespace {

using Coroutine::CoroutineExtension;

// Rectangle sizes are in canvas units; touches come in screen pixels.
float CanvasScale(const engine::RectTransform& rect) {
  // Asked every frame: the UI's own look-up, not a dynamic_cast per component.
  const auto* canvas = engine::ui::FindInParent<engine::Canvas>(rect.gameObject());
  return canvas ? canvas->scaleFactor() : 1.0f;
}

void TakeHome(JoystickData& data) {
  data.HomeAnchor = data.BgRect->anchorMin;
  data.HomePosition = data.BgRect->anchoredPosition();
  data.BgSizeDelta = data.BgRect->sizeDelta;
  data.KnobSizeDelta = data.KnobRect->sizeDelta;
  if (data.BgImg) data.BgCornerRadius = data.BgImg->cornerRadius;
}

// A fixed stick at its home place; swapped, at the home of the other side, mirrored.
void PlaceAtHome(JoystickData& data, bool swapped) {
  engine::Vec2 anchor = data.HomeAnchor, position = data.HomePosition;
  if (swapped) {
    anchor.x = 1 - anchor.x;
    position.x = -position.x;
  }
  data.BgRect->anchorMin = anchor;
  data.BgRect->anchorMax = anchor;
  data.BgRect->SetAnchoredPosition(position);
}

void TakeImages(JoystickData& data) {
  data.BgImg = data.BgRect->gameObject().GetComponent<engine::Image>();
  data.KnobImg = data.KnobRect->gameObject().GetComponent<engine::Image>();
  if (data.BgImg) data.BgImgColor = data.BgImg->color;
  if (data.KnobImg) data.KnobImgColor = data.KnobImg->color;
}

void MeasureSizes(JoystickData& data, bool horizontal) {
  const int axis = horizontal ? 0 : 1;
  data.BgSize = data.BgRect->rect().size()[axis] * CanvasScale(*data.BgRect);
  data.KnobSize = data.KnobRect->rect().size()[axis] * CanvasScale(*data.KnobRect);
}

void StopTween(Coroutine::CoroutineController::Ptr& tween) {
  if (tween && tween->CurrentState != Coroutine::State::Finished) tween->Stop();
}

// A release tween on game time. A new touch stops it, and then it must not finish: its last
// step and completion would hide a joystick that the touch has just shown.
Coroutine::CoroutineController::Ptr ReleaseTween(MobileTouch& host, float duration,
                                                 std::function<void(float)> step, std::function<void()> done) {
  return CoroutineExtension::CreateCoroutine(host, 1.0f / duration, std::move(step))
      ->SetTimescale(CoroutineExtension::ScaledFrameTime)
      ->SkipCompletionOnStop()
      ->OnComplete(std::move(done));
}

}  // namespace

void MobileTouch::Awake() {
  Instance = this;
  TakeImages(Left);
  TakeImages(Right);
  TakeHome(Left);
  TakeHome(Right);
  ApplySettings();
  MeasureOnRescale();
  Left.BgRect->gameObject().SetActive(false);
  Right.BgRect->gameObject().SetActive(false);
}

// The sizes are in touch units: measured again whenever the canvas scale changes (a resize).
void MobileTouch::MeasureOnRescale() {
  const float scale = CanvasScale(*Left.BgRect);
  if (scale == _measuredScale) return;
  _measuredScale = scale;
  MeasureSizes(Left, true);
  MeasureSizes(Right, false);
}

void MobileTouch::ApplySettings() {
  const ControlSettings& settings = ControlSettings::Current();
  const float scale = static_cast<float>(settings.StickSize) / 100.0f;
  for (JoystickData* data : {&Left, &Right}) {
    if (scale == 1 && !settings.OneStick) continue;  // as the prefab made them
    data->BgRect->sizeDelta = data->BgSizeDelta * scale;
    data->KnobRect->sizeDelta = data->KnobSizeDelta * scale;
    if (data->BgImg) data->BgImg->cornerRadius = data->BgCornerRadius * scale;
  }
  if (settings.OneStick) {
    // A square of the long side: the knob travels as far on both axes.
    const float side = std::max(Left.BgSizeDelta.x, Left.BgSizeDelta.y) * scale;
    Left.BgRect->sizeDelta = {side, side};
  }
}

engine::Vec2 MobileTouch::Steering() const {
  if (ControlSettings::Current().OneStick) return {Left.Value, Left.ValueY};
  return {Left.Value, Right.Value};
}

// While the component is off it misses the end of the touches that held its joysticks (a tap
// on the pause button ends in the frame that pauses): a joystick still shown with no release
// under way and no finger on its half is released when the component comes back.
void MobileTouch::OnEnable() {
  const float half = static_cast<float>(engine::Screen::width()) / 2.0f;
  const ControlSettings& settings = ControlSettings::Current();
  const auto held = [half, &settings](bool left) {
    const auto& touches = engine::Input::touches();
    return std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
      const bool onLeftStick = settings.OneStick || ((t.position.x < half) != settings.SwapSticks);
      return onLeftStick == left && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
    });
  };
  const auto releasing = [](const Coroutine::CoroutineController::Ptr& tween) {
    return tween && tween->CurrentState != Coroutine::State::Finished;
  };
  for (JoystickData* data : {&Left, &Right}) {
    const bool shown = data->BgRect && data->BgRect->gameObject().activeSelf();
    if (shown && !releasing(data->CoroutineMove) && !releasing(data->CoroutineFade) && !held(data == &Left))
      OnDragEnd(*data);
  }
}

void MobileTouch::Update() {
  if (!TakeInput) return;
  MeasureOnRescale();
  const float half = static_cast<float>(engine::Screen::width()) / 2.0f;
  const engine::UiModule* ui = engine::UiModule::Current();
  const ControlSettings& settings = ControlSettings::Current();
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (ui && ui->IsPointerOnControl(touch.fingerId)) continue;  // a tap on the pause button, say
    const bool horizontal = settings.OneStick || ((touch.position.x < half) != settings.SwapSticks);
    JoystickData& data = horizontal ? Left : Right;
    switch (touch.phase) {
      case engine::TouchPhase::Began: OnDragBegin(data, touch.position); break;
      case engine::TouchPhase::Moved:
        if (settings.OneStick) OnDrag2D(data, touch.position);
        else OnDrag(data, touch.position, horizontal);
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled: OnDragEnd(data); break;
      case engine::TouchPhase::Stationary: break;
    }
  }
}

void MobileTouch::OnDragBegin(JoystickData& data, const engine::Vec2& touchPos) {
  data.TouchPos = touchPos;
  StopTween(data.CoroutineMove);
  StopTween(data.CoroutineFade);
  data.BgRect->gameObject().SetActive(true);
  if (data.BgImg) data.BgImg->color = data.BgImgColor;
  if (data.KnobImg) data.KnobImg->color = data.KnobImgColor;
  const ControlSettings& settings = ControlSettings::Current();
  if (settings.Sticks == StickMode::Floating) {
    data.BgRect->SetScreenPosition(touchPos);
    return;
  }
  // A fixed stick stays home and answers the touch from there at once.
  PlaceAtHome(data, settings.SwapSticks && !settings.OneStick);
  data.TouchPos = data.BgRect->screenPosition();
  if (settings.OneStick) OnDrag2D(data, touchPos);
  else OnDrag(data, touchPos, &data == &Left);
}

void MobileTouch::OnDrag(JoystickData& data, const engine::Vec2& touchPos, bool horizontal) {
  const int axis = horizontal ? 0 : 1;
  const float centre = data.BgRect->screenPosition()[axis];
  const float pad = Padding[axis];
  const float min = centre - data.BgSize / 2 + data.KnobSize / 2 + pad;
  const float max = centre + data.BgSize / 2 - data.KnobSize / 2 - pad;
  engine::Vec2 knob = data.TouchPos;
  knob[axis] = std::clamp(touchPos[axis], min, max);
  data.KnobRect->SetScreenPosition(knob);
  data.Value = ControlSettings::Current().StickValue(2 * (data.KnobRect->screenPosition()[axis] - min) / (max - min) - 1);
}

void MobileTouch::OnDrag2D(JoystickData& data, const engine::Vec2& touchPos) {
  const engine::Vec2 centre = data.BgRect->screenPosition();
  engine::Vec2 knob{0, 0};
  float values[2] = {0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    const float pad = Padding[0];
    const float min = centre[axis] - data.BgSize / 2 + data.KnobSize / 2 + pad;
    const float max = centre[axis] + data.BgSize / 2 - data.KnobSize / 2 - pad;
    knob[axis] = std::clamp(touchPos[axis], min, max);
    values[axis] = max > min ? 2 * (knob[axis] - min) / (max - min) - 1 : 0;
  }
  data.KnobRect->SetScreenPosition(knob);
  const ControlSettings& settings = ControlSettings::Current();
  data.Value = settings.StickValue(values[0]);
  data.ValueY = settings.StickValue(values[1]);
}

void MobileTouch::OnDragEnd(JoystickData& data) {
  data.Value = 0;
  data.ValueY = 0;
  JoystickData* joystick = &data;
  data.CoroutineMove = ReleaseTween(
      *this, ReleaseTime,
      [joystick](float t) {
        const auto from = joystick->KnobRect->screenPosition();
        joystick->KnobRect->SetScreenPosition(engine::math::Lerp(from, joystick->BgRect->screenPosition(), t));
      },
      [this, joystick] {
        joystick->CoroutineFade = ReleaseTween(
            *this, FadeTime,
            [joystick](float t) {
              const engine::Color clear{0, 0, 0, 0};
              if (joystick->BgImg) joystick->BgImg->color = engine::Lerp(joystick->BgImg->color, clear, t);
              if (joystick->KnobImg) joystick->KnobImg->color = engine::Lerp(joystick->KnobImg->color, clear, t);
            },
            [joystick] { joystick->BgRect->gameObject().SetActive(false); });
      });
}

}  // namespace Player
