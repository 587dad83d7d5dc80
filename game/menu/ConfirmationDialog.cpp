/*
 * Builds the dialog's buttons from the caller's list on each showing and destroys them on hiding.
 * It also keeps the MenuSystem's window state in step: opening remembers the active window and
 * takes its place, closing puts the remembered one back. Callers reach it through Instance, which
 * is set in Awake.
 */
#include "game/menu/ConfirmationDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menu/MenuSystem.h"

namespace GUI::Menu {

void ConfirmationDialog::Awake() { Instance = this; }

void ConfirmationDialog::OnDestroy() {
  // Clears the singleton only if it still points here, so a newer dialog that has replaced this
  // one stays registered.
  if (Instance == this) Instance.Reset();
}

void ConfirmationDialog::ShowDialog(const std::string& dialogText,
                                    const std::vector<ConfirmSelectButton>& confirmSelectButtons) {
  if (DialogText) DialogText->text = dialogText;
  for (const ConfirmSelectButton& entry : confirmSelectButtons) {
    // The template must be assigned whenever the list has entries; the parts looked up on the copy
    // below are optional.
    engine::GameObject& copy = engine::Instantiate(*ButtonPrefab, Container.Get());
    copy.SetName(entry.BtnText);
    if (auto* button = copy.GetComponent<engine::Button>()) button->onClick.AddListener(entry.Action);
    if (auto* image = copy.GetComponent<engine::Image>()) image->color = entry.BgColor;
    if (auto* caption = copy.GetComponentInChildren<engine::Text>(true)) {
      caption->text = entry.BtnText;
      if (entry.FgColor) caption->color = *entry.FgColor;
    }
  }
  if (Canvas) Canvas->SetEnabled(true);
  // A dialog shown over an open one keeps the window to go back to.
  if (auto* menu = MenuSystem::Instance.Get(); menu && menu->CurrentActiveWindow != MenuSystem::Window::ConfirmationDialog) {
    menu->LastActiveWindow = menu->CurrentActiveWindow;
    menu->CurrentActiveWindow = MenuSystem::Window::ConfirmationDialog;
  }
}

// Removing the buttons here lets the next ShowDialog start with an empty container.
void ConfirmationDialog::HideDialog() {
  if (Container)
    for (engine::Transform* child : Container->children()) engine::Destroy(child->gameObject());
  if (Canvas) Canvas->SetEnabled(false);
  if (auto* menu = MenuSystem::Instance.Get()) menu->CurrentActiveWindow = menu->LastActiveWindow;
}

}  // namespace GUI::Menu
