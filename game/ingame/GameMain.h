#pragma once
// The HUD: the pause button, the points panel that pops when the points change, the touch
// joysticks, and a place for the minimap that stays hidden in levels without one.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/MobileTouch.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"

namespace GUI::Game {

class GameMain : public GUIBase, public IReturnable {
 public:
  engine::Ref<engine::Button> ButtonPause;
  engine::Ref<engine::Transform> PanelPoints;
  engine::Ref<engine::Text> TextPoints;
  engine::Ref<Player::MobileTouch> MobileTouch;
  engine::Ref<engine::GameObject> PanelMinimap;
  engine::Ref<engine::RawImage> ImageMinimap;
  engine::Ref<engine::RectTransform> ImageMinimapPlayer;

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
    f.Field("PanelMinimap", &GameMain::PanelMinimap);
    f.Field("ImageMinimap", &GameMain::ImageMinimap);
    f.Field("ImageMinimapPlayer", &GameMain::ImageMinimapPlayer);
  }
};

}  // namespace GUI::Game
