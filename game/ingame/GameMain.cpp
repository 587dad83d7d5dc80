#include "game/ingame/GameMain.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/ingame/GameGUISystem.h"

namespace GUI::Game {

namespace {

bool Releasing(const Coroutine::CoroutineController::Ptr& tween) {
  return tween && tween->CurrentState != Coroutine::State::Finished;
}

// A tap that pauses ends in the frame that pauses, and the joysticks stop reading touches
// before they see that end: release the joystick such a touch left shown, as its end would.
void ReleaseEndedTouches(Player::MobileTouch& touch) {
  const float half = static_cast<float>(engine::Screen::width()) / 2.0f;
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) continue;
    Player::JoystickData& data = t.position.x < half ? touch.Left : touch.Right;
    const bool shown = data.BgRect && data.BgRect->gameObject().activeSelf();
    if (shown && !Releasing(data.CoroutineMove) && !Releasing(data.CoroutineFade)) touch.OnDragEnd(data);
  }
}

}  // namespace

void GameMain::Initialize() {
  if (ButtonPause) ButtonPause->onClick.AddListener([this] { OpenPause(); });
  OnReturn = [this] { OpenPause(); };
}

void GameMain::OpenPause() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  gui.CurrentActiveWindow = GameGUISystem::Window::Pause;
  CanvasObj->SetEnabled(false);
  gui.Pause.CanvasObj->SetEnabled(true);
  if (MobileTouch) {
    ReleaseEndedTouches(*MobileTouch);
    MobileTouch->Left.Value = 0;
    MobileTouch->Right.Value = 0;
    MobileTouch->SetEnabled(false);
  }
  engine::Time::SetTimeScale(0);
}

void GameMain::RefreshPanelPoints(std::int32_t points) {
  if (TextPoints) TextPoints->text = std::to_string(points);
  if (PanelPoints) GameGUISystem::Instance->Pop(*PanelPoints, 1.05f);
}

}  // namespace GUI::Game
