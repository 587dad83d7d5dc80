#pragma once
// The exit confirmation, opened over the pause window or over the win window: confirm to go
// to the menu scene, cancel to return to the window below.

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"

namespace GUI::Game {

class GameExit : public GUIBase, public IReturnable {
 public:
  engine::Ref<engine::Button> ButtonExit;
  engine::Ref<engine::Button> ButtonCancel;
  // Which window cancelling returns to: true the pause window, false the win window.
  bool ReturnToPauseMenu = true;

  // Wires both buttons; the back key cancels.
  void Initialize() override;

  static void Describe(engine::RecordFields<GameExit>& f) {
    DescribeBase(f);
    f.Field("ButtonExit", &GameExit::ButtonExit);
    f.Field("ButtonCancel", &GameExit::ButtonCancel);
    f.Field("ReturnToPauseMenu", &GameExit::ReturnToPauseMenu);
  }

 private:
  void Cancel();
  void ExitToMenu();
};

}  // namespace GUI::Game
