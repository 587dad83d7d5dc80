#pragma once
// The key and pad bindings of the settings window: a row per game action with its key and its
// pad button; pressing one opens the "press a key" prompt, which shows the current binding,
// takes the next key (or pad button), refuses one that another action holds with a note
// naming it, and closes on the back key or a click. "Restore Defaults" puts every binding back.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Object.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace GUI::Menu {

class GUIBindings : public engine::Behaviour {
 public:
  struct Row {
    std::string Action;  // "RollForward", …
    engine::Ref<engine::Button> KeyButton;
    engine::Ref<engine::Text> KeyText;
    engine::Ref<engine::Button> PadButton;
    engine::Ref<engine::Text> PadText;

    static void Describe(engine::RecordFields<Row>& f) {
      f.Field("Action", &Row::Action);
      f.Field("KeyButton", &Row::KeyButton);
      f.Field("KeyText", &Row::KeyText);
      f.Field("PadButton", &Row::PadButton);
      f.Field("PadText", &Row::PadText);
    }
  };

  std::vector<Row> Rows;
  engine::Ref<engine::Button> RestoreDefaults;
  engine::Ref<engine::Canvas> Prompt;
  engine::Ref<engine::Text> PromptText;
  engine::Ref<engine::Text> NoteText;

  void Awake() override;
  void Update() override;

  // Shows every row's current binding.
  void Refresh();
  void OpenPrompt(engine::InputAction action, bool pad);
  // Closes an open prompt: true if one was open (the back key's first use).
  bool CancelPrompt();
  bool prompting() const { return _prompt.has_value(); }
  // Takes a key or pad button for the prompt's action, as the player's press does.
  void Take(std::optional<engine::KeyCode> key, std::optional<engine::GamepadButton> pad);

 private:
  struct Open {
    engine::InputAction action;
    bool pad;
    std::int64_t frame;  // the press that opened it is not taken
  };
  void ShowPrompt(const std::string& note);

  std::optional<Open> _prompt;
};

}  // namespace GUI::Menu
