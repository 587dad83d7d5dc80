#pragma once
// The pages of the settings window: one shown at a time, switched by the page button at the
// top right, whose caption names the page it leads to. The back action of a later page goes
// to the first page; on the first page it leaves the window (MenuSettings).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace GUI::Menu {

class SettingsPages : public engine::Behaviour {
 public:
  struct Page {
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::Selectable> First;  // where the keyboard focus lands on the page
    std::string Toggle;                     // the page button's caption while this page shows

    static void Describe(engine::RecordFields<Page>& f) {
      f.Field("Root", &Page::Root);
      f.Field("First", &Page::First);
      f.Field("Toggle", &Page::Toggle);
    }
  };

  std::vector<Page> Pages;
  engine::Ref<engine::Button> Toggle;
  engine::Ref<engine::Text> ToggleText;

  void Awake() override;

  void Show(std::size_t page);
  // The next page, after the last the first.
  void ShowNext();
  std::size_t current() const { return _current; }
  // Back on a later page: to the first page, true. False on the first page.
  bool Back();

 private:
  std::size_t _current = 0;
};

}  // namespace GUI::Menu
