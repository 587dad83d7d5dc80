#pragma once
// The settings window: its return button and back action. The widgets belong to GUISettings
// and GUIControls, the pages to SettingsPages.

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"

namespace GUI::Menu {

class MenuSettings : public GUIBase, public IReturnable {
 public:
  engine::Ref<engine::Button> Return;

  void Initialize() override;

  static void Describe(engine::RecordFields<MenuSettings>& f) {
    DescribeBase(f);
    f.Field("Return", &MenuSettings::Return);
  }
};

}  // namespace GUI::Menu
