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
  if (Pages.empty()) return;
  if (!Pages[_current].Cycles) {
    Back();
    return;
  }
  std::size_t next = _current;
  do next = (next + 1) % Pages.size();
  while (!Pages[next].Cycles && next != _current);
  Show(next);
}

bool SettingsPages::Back() {
  if (_current == 0 || _current >= Pages.size()) return false;
  const int to = Pages[_current].BackTo;
  Show(to >= 0 && static_cast<std::size_t>(to) < Pages.size() && static_cast<std::size_t>(to) != _current ? static_cast<std::size_t>(to) : 0);
  return true;
}

}  // namespace GUI::Menu
