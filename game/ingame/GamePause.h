#pragma once
// The pause window: resume, restart, or go on to the exit confirmation.

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"

namespace GUI::Game {

class GamePause : public GUIBase, public IReturnable {
 public:
  engine::Ref<engine::Button> ButtonResume;
  engine::Ref<engine::Button> ButtonRestart;
  engine::Ref<engine::Button> ButtonExit;

  // Wires the three buttons; the back key resumes.
  void Initialize() override;
  // The restart button's rule, also for the restart key while the level plays: time stands
  // still while the cover comes in and the level loads again.
  void RestartLevel();

  static void Describe(engine::RecordFields<GamePause>& f) {
    DescribeBase(f);
    f.Field("ButtonResume", &GamePause::ButtonResume);
    f.Field("ButtonRestart", &GamePause::ButtonRestart);
    f.Field("ButtonExit", &GamePause::ButtonExit);
  }

 private:
  void Resume();
  void OpenExit();
};

}  // namespace GUI::Game
