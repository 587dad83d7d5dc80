#pragma once
// The in-game GUI of a level scene: the HUD and the pause, exit, win and lose windows. It
// shows the HUD, wires the windows, tracks which window owns the back key, animates every
// button press with a click sound and plays a sound for every point the ball collects.

#include <cstdint>

#include "engine/core/Codec.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ingame/GameExit.h"
#include "game/ingame/GameLose.h"
#include "game/ingame/GameMain.h"
#include "game/ingame/GamePause.h"
#include "game/ingame/GameWin.h"
#include "game/windows/WindowSet.h"

namespace Player {
class PlayerController;
}

namespace GUI::Game {

class GameGUISystem : public WindowSet {
 public:
  enum class Window : std::int32_t { Main = 0, Pause = 1, Exit = 2, Win = 3, Lose = 4 };

  // Positions in the sound list.
  static constexpr int SOUND_PRESS = 0;
  static constexpr int SOUND_WIN = 1;
  static constexpr int SOUND_LOSE = 2;
  static constexpr int SOUND_POINT = 3;
  static constexpr int SOUND_REFUSE = 4;
  static constexpr int SOUND_BACK = 5;

  static inline engine::Ref<GameGUISystem> Instance;

  GameMain Main;
  GamePause Pause;
  GameExit Exit;
  GameWin Win;
  GameLose Lose;
  Window CurrentActiveWindow = Window::Main;

  void Awake() override;
  // The back key runs the back action of the current window, then plays its sound; not while
  // the loading cover is shown. When the window loses the focus during play, the game pauses
  // as the pause button would pause it.
  void Update() override;
  void OnDestroy() override;

 private:
  void PauseWhenAway();

  engine::Subscription _pointSubscription = 0;
  engine::Ref<Player::PlayerController> _player;
  bool _hadFocus = true;
  bool _pauseWhenPlaying = false;
};

}  // namespace GUI::Game

template <>
struct engine::EnumNames<GUI::Game::GameGUISystem::Window> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Main", "Pause", "Exit", "Win", "Lose"};
};
