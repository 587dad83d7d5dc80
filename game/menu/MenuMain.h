#pragma once
// The main menu: the four navigation buttons, the privacy page, quitting, and the points to
// spend. Its back action asks "Exit?".

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"

namespace GUI::Menu {

class MenuMain : public GUIBase, public IReturnable {
 public:
  engine::Ref<engine::Button> ButtonLevelSelect;
  engine::Ref<engine::Button> ButtonSettings;
  engine::Ref<engine::Button> ButtonPrivacy;
  engine::Ref<engine::Text> TextPoints;
  engine::Ref<engine::Button> ButtonShop;
  engine::Ref<engine::Button> ButtonInfo;
  engine::Ref<engine::Button> ButtonExit;

  void Initialize() override;

  static void Describe(engine::RecordFields<MenuMain>& f) {
    DescribeBase(f);
    f.Field("ButtonLevelSelect", &MenuMain::ButtonLevelSelect);
    f.Field("ButtonSettings", &MenuMain::ButtonSettings);
    f.Field("ButtonPrivacy", &MenuMain::ButtonPrivacy);
    f.Field("TextPoints", &MenuMain::TextPoints);
    f.Field("ButtonShop", &MenuMain::ButtonShop);
    f.Field("ButtonInfo", &MenuMain::ButtonInfo);
    f.Field("ButtonExit", &MenuMain::ButtonExit);
  }

 private:
  static void AskToExit();
  static void RequestPrivacyPage();
};

}  // namespace GUI::Menu
