#include "game/ingame/GameGUISystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"

namespace GUI::Game {

namespace {

void ActivateCanvasObject(const GUIBase& window) {
  if (window.CanvasObj) window.CanvasObj->gameObject().SetActive(true);
}

void EnableCanvas(const GUIBase& window, bool enabled) {
  if (window.CanvasObj) window.CanvasObj->SetEnabled(enabled);
}

}  // namespace

void GameGUISystem::Awake() {
  Instance = this;
  CurrentActiveWindow = Window::Main;

  const GUIBase* windows[] = {&Main, &Pause, &Exit, &Win, &Lose};
  for (const GUIBase* window : windows) ActivateCanvasObject(*window);
  for (const GUIBase* window : {windows[1], windows[2], windows[3], windows[4]}) EnableCanvas(*window, false);

  if (auto* loading = System::LoadingSystem::Instance.Get()) ActivateCanvasObject(loading->Loading);

  EnableCanvas(Main, true);
  SoundController = gameObject().GetComponent<Audio::SoundController>();

  Main.Initialize();
  Pause.Initialize();
  Exit.Initialize();
  Win.Initialize();
  Lose.Initialize();

  // Every button pulses and clicks, after its window's own listener.
  for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(true)) {
    engine::Ref<engine::Button> pressed = button;
    button->onClick.AddListener([this, pressed] {
      if (!pressed) return;
      Pop(pressed->transform(), 1.0f);
      PlaySound(SOUND_PRESS);
    });
  }

  _player = Player::PlayerController::Instance;
  if (_player) _pointSubscription = _player->OnReceivePoint.Subscribe([this](std::int32_t) { PlaySound(SOUND_POINT); });
}

void GameGUISystem::OnDestroy() {
  if (_player) _player->OnReceivePoint.Unsubscribe(_pointSubscription);
  if (Instance == this) Instance.Reset();
}

void GameGUISystem::Update() {
  PauseWhenAway();
  // The pad's Start pauses and resumes as the back key does, and does nothing in the others.
  const bool start = engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start) &&
                     (CurrentActiveWindow == Window::Main || CurrentActiveWindow == Window::Pause);
  if (!(engine::Input::backKeyDown() || start) || SceneLoading()) return;
  if (const auto& action = Current().OnReturn) action();
  PlaySound(SOUND_BACK);
}

void GameGUISystem::PauseWhenAway() {
  const bool focused = engine::Application::isFocused() && !engine::Application::isMinimized();
  // Lost during a scene change, the pause waits for the level to run.
  if (_hadFocus && !focused) _pauseWhenPlaying = true;
  if (focused) _pauseWhenPlaying = false;
  _hadFocus = focused;
  if (_pauseWhenPlaying && CurrentActiveWindow == Window::Main && !SceneLoading()) {
    _pauseWhenPlaying = false;
    Main.OpenPause();
  }
}

// While the cover comes in and the scene loads, the windows take no back key; once the level
// runs, also under the cover sliding out, the back key acts as the windows' buttons do.
bool GameGUISystem::SceneLoading() {
  const auto* loading = System::LoadingSystem::Instance.Get();
  return loading && loading->IsLoading();
}

IReturnable& GameGUISystem::Current() {
  switch (CurrentActiveWindow) {
    case Window::Pause: return Pause;
    case Window::Exit: return Exit;
    case Window::Win: return Win;
    case Window::Lose: return Lose;
    case Window::Main: break;
  }
  return Main;
}

void GameGUISystem::PlaySound(int index) {
  if (SoundController) SoundController->Play(SoundController->SoundAt(index));
}

void GameGUISystem::PlaySoundOver(int index) {
  if (SoundController) SoundController->PlayOver(SoundController->SoundAt(index));
}

void GameGUISystem::Pop(engine::Transform& target, float factor) {
  engine::Ref<engine::Transform> tr = &target;
  const float duration = PressAnimationDuration > 0 ? PressAnimationDuration : 1e-6f;
  Coroutine::CoroutineExtension::CreateCoroutine(
      *this, 1.0f / duration,
      [this, tr, factor](float t) {
        if (tr) tr->SetLocalScale(engine::Vec3(1) * (PressAnimationCurve.Evaluate(t) * factor));
      },
      [tr] {
        if (tr) tr->SetLocalScale(engine::Vec3(1));
      });
}

}  // namespace GUI::Game
