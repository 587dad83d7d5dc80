#include "game/ingame/GameGUISystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "game/level/PlayerController.h"
#include "game/replay/ReplayWatch.h"

namespace GUI::Game {

void GameGUISystem::Awake() {
  Instance = this;
  CurrentActiveWindow = Window::Main;

  const auto back = [](IReturnable& window) {
    return [&window] {
      if (const auto& action = window.OnReturn) action();
    };
  };
  _windows = {
      {&Main, back(Main), {0, 0}, SOUND_BACK},
      {&Pause, back(Pause), {0, 0}, SOUND_BACK},
      {&Exit, back(Exit), {0, 0}, SOUND_BACK},
      {&Win, back(Win), {0, 0}, SOUND_BACK},
      {&Lose, back(Lose), {0, 0}, SOUND_BACK},
  };
  StartWindows();
  if (Replays::ReplayWatch::Watching() && Main.CanvasObj) Main.CanvasObj->SetEnabled(false);
  // Every button pulses and clicks, after its window's own listener.
  AddPressFeedback(SOUND_PRESS, "", false);

  _player = Player::PlayerController::Instance;
  if (_player) _pointSubscription = _player->OnReceivePoint.Subscribe([this](std::int32_t) { PlaySound(SOUND_POINT); });
}

void GameGUISystem::OnDestroy() {
  if (_player) _player->OnReceivePoint.Unsubscribe(_pointSubscription);
  // Cleared only while it still points here, so another GUI that has already put itself in
  // Instance keeps its place.
  if (Instance == this) Instance.Reset();
}

void GameGUISystem::Update() {
  // A watched run has its own controls and back key.
  if (Replays::ReplayWatch::Watching()) return;
  PauseWhenAway();
  // The pad's Start pauses and resumes as the back key does, and does nothing in the others.
  const bool start = engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start) &&
                     (CurrentActiveWindow == Window::Main || CurrentActiveWindow == Window::Pause);
  RouteBack(static_cast<std::size_t>(CurrentActiveWindow), start);
  // The restart key (R, the pad's Y) restarts as the pause window's button does, while the
  // level plays or is paused.
  const bool playing = CurrentActiveWindow == Window::Main || CurrentActiveWindow == Window::Pause;
  if (playing && !SceneLoading() && engine::Input::GetActionDown(engine::InputAction::Restart)) Pause.RestartLevel();
}

void GameGUISystem::PauseWhenAway() {
  const bool focused = engine::Application::isFocused() && !engine::Application::isMinimized();
  // Lost during a scene change, the pause waits for the level to run.
  if (_hadFocus && !focused) _pauseWhenPlaying = true;
  // A focus that returns before the pause could open cancels the request. Lost and regained during
  // loading, it leaves the level unpaused.
  if (focused) _pauseWhenPlaying = false;
  _hadFocus = focused;
  if (_pauseWhenPlaying && CurrentActiveWindow == Window::Main && !SceneLoading()) {
    _pauseWhenPlaying = false;
    Main.OpenPause();
  }
}

}  // namespace GUI::Game
