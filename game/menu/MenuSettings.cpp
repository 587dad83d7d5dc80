#include "game/menu/MenuSettings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/menu/GUIBindings.h"
#include "game/menu/MenuSystem.h"
#include "game/menu/SettingsPages.h"

namespace GUI::Menu {

void MenuSettings::Initialize() {
  // Back closes the bindings prompt first, then goes a page back; from the first page it
  // leaves the window.
  const std::function<void()> back = [this] {
    if (!CanvasObj) return;
    if (auto* bindings = CanvasObj->gameObject().GetComponent<GUIBindings>(); bindings && bindings->CancelPrompt()) return;
    if (auto* pages = CanvasObj->gameObject().GetComponent<SettingsPages>(); pages && pages->Back()) return;
    MenuSystem::Instance->ReturnToMain(MenuSystem::Window::Settings);
  };
  if (Return) Return->onClick.AddListener(back);
  OnReturn = back;
}

}  // namespace GUI::Menu
