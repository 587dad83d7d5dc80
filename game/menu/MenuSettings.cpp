#include "game/menu/MenuSettings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/menu/MenuSystem.h"
#include "game/menu/SettingsPages.h"

namespace GUI::Menu {

void MenuSettings::Initialize() {
  // Back on a later page goes to the first; from the first it leaves, and the window opens
  // on its first page next time.
  const std::function<void()> back = [this] {
    SettingsPages* pages = CanvasObj ? CanvasObj->gameObject().GetComponent<SettingsPages>() : nullptr;
    if (pages && pages->Back()) return;
    MenuSystem::Instance->ReturnToMain(MenuSystem::Window::Settings);
  };
  if (Return) Return->onClick.AddListener(back);
  OnReturn = back;
}

}  // namespace GUI::Menu
