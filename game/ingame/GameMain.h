#pragma once
// The HUD: the pause button, the points panel that pops when the points change, and the
// touch joysticks.

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/MobileTouch.h"
#include "game/menu/GUIBase.h"
#include "game/menu/IReturnable.h"

namespace GUI::Game {

class GameMain : public GUIBase, public IReturnable {
 public:
  engine::Ref<engine::Button> ButtonPause;
  engine::Ref<engine::Transform> PanelPoints;
  engine::Ref<engine::Text> TextPoints;
  engine::Ref<Player::MobileTouch> MobileTouch;

  // Wires the pause button; the back key pauses too.
  void Initialize() override;

  // Shows the new total and pops the points panel.
  void RefreshPanelPoints(std::int32_t points);
  // What the pause button does: the pause window over a frozen level.
  void OpenPause();

  static void Describe(engine::RecordFields<GameMain>& f) {
    DescribeBase(f);
    f.Field("ButtonPause", &GameMain::ButtonPause);
    f.Field("PanelPoints", &GameMain::PanelPoints);
    f.Field("TextPoints", &GameMain::TextPoints);
    f.Field("MobileTouch", &GameMain::MobileTouch);
  }
};

}  // namespace GUI::Game
