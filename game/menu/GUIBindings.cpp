/*
 * Lets the player rebind actions through a modal prompt. A row's button calls OpenPrompt, Update
 * then polls for a press and hands it to Take, and Take asks ControlBindings to bind it. A refusal
 * keeps the prompt open with the reason as its note; a success closes it and redraws the rows.
 * _prompt is the one piece of state: while it is empty, ShowPrompt, Take and Update do nothing.
 */
#include "game/menu/GUIBindings.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/level/ControlBindings.h"

namespace GUI::Menu {

using engine::GamepadButton;
using engine::InputAction;
using engine::KeyCode;
using Player::ControlBindings;

void GUIBindings::Awake() {
  for (Row& row : Rows) {
    // A row whose action name is unknown gets no listeners here and is passed over by Refresh as
    // well.
    const auto action = engine::InputActionFromName(row.Action);
    if (!action) continue;
    if (row.KeyButton) row.KeyButton->onClick.AddListener([this, a = *action] { OpenPrompt(a, false); });
    if (row.PadButton) row.PadButton->onClick.AddListener([this, a = *action] { OpenPrompt(a, true); });
  }
  if (RestoreDefaults) RestoreDefaults->onClick.AddListener([this] {
    ControlBindings::RestoreDefaults();
    Refresh();
  });
  if (Prompt) Prompt->SetEnabled(false);
  Refresh();
}

void GUIBindings::Refresh() {
  const engine::InputBindings& bindings = engine::Input::bindings();
  for (Row& row : Rows) {
    const auto action = engine::InputActionFromName(row.Action);
    if (!action) continue;
    const engine::ActionBinding& b = bindings[static_cast<std::size_t>(*action)];
    // The fixed key after the player's, short: "S / Down".
    std::string key = ControlBindings::KeyCaption(b.key);
    if (b.fixedKey != KeyCode::None) {
      std::string fixed = ControlBindings::KeyCaption(b.fixedKey);
      // Cuts the caption at " Arrow", so a fixed key captioned "Down Arrow" is shown as "Down"
      // after the player's key.
      if (const auto arrow = fixed.find(" Arrow"); arrow != std::string::npos) fixed.erase(arrow);
      key += " / " + fixed;
    }
    if (row.KeyText) row.KeyText->text = key;
    if (row.PadText) row.PadText->text = ControlBindings::PadCaption(b.pad);
  }
}

void GUIBindings::OpenPrompt(InputAction action, bool pad) {
  // The frame number lets Update ignore the press that opened the prompt: opened in frame 100, it
  // takes input from frame 101 on.
  _prompt = Open{action, pad, engine::Time::frameCount()};
  ShowPrompt("");
}

// Reads the binding afresh on each call, so after a refusal the prompt still shows the binding in
// force. An empty note gives way to the cancel hint.
void GUIBindings::ShowPrompt(const std::string& note) {
  if (!_prompt) return;
  const engine::ActionBinding& b = engine::Input::bindings()[static_cast<std::size_t>(_prompt->action)];
  const std::string now = _prompt->pad ? ControlBindings::PadCaption(b.pad) : ControlBindings::KeyCaption(b.key);
  if (PromptText)
    PromptText->text = fmt::format("{} for {}\nNow: {}", _prompt->pad ? "Press a pad button" : "Press a key",
                                   engine::InputActionCaption(_prompt->action), now);
  if (NoteText) NoteText->text = note.empty() ? std::string("Back or a click cancels") : note;
  if (Prompt) Prompt->SetEnabled(true);
}

bool GUIBindings::CancelPrompt() {
  if (!_prompt) return false;
  _prompt.reset();
  if (Prompt) Prompt->SetEnabled(false);
  return true;
}

// Only input of the kind the prompt asks for counts; a key given to a pad prompt, or a pad button
// to a key prompt, leaves it open and unchanged.
void GUIBindings::Take(std::optional<KeyCode> key, std::optional<GamepadButton> pad) {
  if (!_prompt) return;
  std::optional<std::string> refused;
  if (_prompt->pad && pad) refused = ControlBindings::BindPad(_prompt->action, pad);
  else if (!_prompt->pad && key) refused = ControlBindings::BindKey(_prompt->action, *key);
  else return;
  if (refused) {
    ShowPrompt(*refused);
    return;
  }
  CancelPrompt();
  Refresh();
}

// The back key (the Pause binding) is the settings window's: it cancels the prompt there.
void GUIBindings::Update() {
  if (!_prompt || engine::Time::frameCount() <= _prompt->frame) return;
  // Checked before the keys and pad buttons, so a click in the same frame as a press cancels and
  // nothing is bound.
  if (engine::Input::GetMouseButtonDown(0)) {
    CancelPrompt();
    return;
  }
  const engine::ActionBinding& pause = engine::Input::bindings()[static_cast<std::size_t>(InputAction::Pause)];
  if (_prompt->pad) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(GamepadButton::Count); ++i) {
      const auto b = static_cast<GamepadButton>(i);
      // The Pause button is skipped, so it can't be bound here. If several buttons go down in one
      // frame, the one with the lowest index wins.
      if (engine::Input::GetGamepadButtonDown(b) && pause.pad != b) return Take(std::nullopt, b);
    }
    return;
  }
  // Starts at 1, so key code 0 is not offered to Take.
  for (std::size_t i = 1; i < static_cast<std::size_t>(KeyCode::Count); ++i) {
    const auto k = static_cast<KeyCode>(i);
    if (engine::Input::GetKeyDown(k) && k != pause.key) return Take(k, std::nullopt);
  }
}

}  // namespace GUI::Menu
