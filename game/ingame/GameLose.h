#pragma once
// The lose window: an authored message and a restart.

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"

namespace GUI::Game {

class GameLose : public GUIBase, public IReturnable {
 public:
  engine::Ref<engine::Text> Text;
  engine::Ref<engine::Button> ButtonRestart;

  // Wires the restart button; the back key restarts too.
  void Initialize() override;
  // Hides the HUD, shows this window and plays the lose sound.
  void DisplayLose();

  static void Describe(engine::RecordFields<GameLose>& f) {
    DescribeBase(f);
    f.Field("Text", &GameLose::Text);
    f.Field("ButtonRestart", &GameLose::ButtonRestart);
  }
};

}  // namespace GUI::Game
