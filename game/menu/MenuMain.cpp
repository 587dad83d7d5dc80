/*
 * Connects the main menu's buttons to their actions and shows the points from the save. The exit
 * button and the back action share AskToExit, so both open the same dialog and quitting waits for
 * its "OK".
 */
#include "game/menu/MenuMain.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/platform/PrivacyConsent.h"
#include "engine/platform/UrlOpener.h"
#include "game/menu/ConfirmationDialog.h"
#include "game/menu/MenuPalette.h"
#include "game/menu/MenuSystem.h"
#include "game/progress/SaveSystem.h"

namespace GUI::Menu {

namespace {

// An unset button is skipped, so the remaining ones are still wired.
void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

}  // namespace

void MenuMain::Initialize() {
  using Window = MenuSystem::Window;
  OnClick(ButtonLevelSelect, [] { MenuSystem::Instance->Open(Window::LevelSelect); });
  OnClick(ButtonSettings, [] { MenuSystem::Instance->Open(Window::Settings); });
  OnClick(ButtonShop, [] { MenuSystem::Instance->Open(Window::Shop); });
  OnClick(ButtonInfo, [] { MenuSystem::Instance->Open(Window::Info); });
  OnClick(ButtonPrivacy, [] { RequestPrivacyPage(); });
  OnClick(ButtonExit, [] { AskToExit(); });

  // Load may give no record, and the label then reads "0". The value is read once here;
  // MenuShop::SetPoints rewrites the label after a purchase.
  const auto save = System::SaveSystem::Load();
  if (TextPoints) TextPoints->text = save ? std::to_string(save->Points) : "0";
  OnReturn = [] { AskToExit(); };
}

void MenuMain::AskToExit() {
  ConfirmationDialog::Instance->ShowDialog(
      "Exit?", {{[] { engine::Application::Quit(); }, Palette::CONFIRM, "OK"},
                {[] { ConfirmationDialog::Instance->HideDialog(); }, Palette::CANCEL, "Cancel"}});
}

// One request per click; the address the service answers with opens in the browser.
void MenuMain::RequestPrivacyPage() {
  engine::PrivacyConsent::RequestPrivacyUrl([](const std::string& url) { engine::UrlOpener::Open(url); });
}

}  // namespace GUI::Menu
