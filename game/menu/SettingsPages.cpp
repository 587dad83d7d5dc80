#include "game/menu/SettingsPages.h"

#include "engine/ui/Canvas.h"

namespace GUI::Menu {

void SettingsPages::Awake() {
  if (Toggle) Toggle->onClick.AddListener([this] { ShowNext(); });
  Show(0);
}

void SettingsPages::Show(std::size_t page) {
  if (page >= Pages.size()) return;
  _current = page;
  for (std::size_t i = 0; i < Pages.size(); ++i)
    if (Pages[i].Root) Pages[i].Root->SetActive(i == page);
  if (ToggleText) ToggleText->text = Pages[page].Toggle;
  // The window opens again on this page's first setting; the focus on the page button stays,
  // so the same key goes on to the next page.
  if (auto* canvas = gameObject().GetComponent<engine::Canvas>(); canvas && Pages[page].First)
    canvas->firstSelected = Pages[page].First;
}

void SettingsPages::ShowNext() {
  if (!Pages.empty()) Show((_current + 1) % Pages.size());
}

bool SettingsPages::Back() {
  if (_current == 0) return false;
  Show(0);
  return true;
}

}  // namespace GUI::Menu
