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

namespace Player {

namespace {

using Coroutine::CoroutineExtension;

// Rectangle sizes are in canvas units; touches come in screen pixels.
float CanvasScale(const engine::RectTransform& rect) {
  // Asked every frame: the UI's own look-up, not a dynamic_cast per component.
  const auto* canvas = engine::ui::FindInParent<engine::Canvas>(rect.gameObject());
  return canvas ? canvas->scaleFactor() : 1.0f;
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

// While the component is off it misses the end of the touches that held its joysticks (a tap
// on the pause button ends in the frame that pauses): a joystick still shown with no release
// under way and no finger on its half is released when the component comes back.
void MobileTouch::OnEnable() {
  const float half = static_cast<float>(engine::Screen::width()) / 2.0f;
  const auto held = [half](bool left) {
    const auto& touches = engine::Input::touches();
    return std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
      return (t.position.x < half) == left && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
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
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (ui && ui->IsPointerOnControl(touch.fingerId)) continue;  // a tap on the pause button, say
    const bool horizontal = touch.position.x < half;
    JoystickData& data = horizontal ? Left : Right;
    switch (touch.phase) {
      case engine::TouchPhase::Began: OnDragBegin(data, touch.position); break;
      case engine::TouchPhase::Moved: OnDrag(data, touch.position, horizontal); break;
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
  data.BgRect->SetScreenPosition(touchPos);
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
  data.Value = 2 * (data.KnobRect->screenPosition()[axis] - min) / (max - min) - 1;
}

void MobileTouch::OnDragEnd(JoystickData& data) {
  data.Value = 0;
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
