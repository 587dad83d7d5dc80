/*
 * Sends the return button and the back action through one handler that leaves the settings window.
 */
#include "game/menu/MenuSettings.h"

#include "game/menu/MenuSystem.h"

namespace GUI::Menu {

void MenuSettings::Initialize() {
  const std::function<void()> back = [] { MenuSystem::Instance->ReturnToMain(MenuSystem::Window::Settings); };
  if (Return) Return->onClick.AddListener(back);
  OnReturn = back;
}

}  // namespace GUI::Menu
