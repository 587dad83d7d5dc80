/*
 * Translates actions and pad buttons to and from their names, supplies the default bindings and
 * finds the action that already uses a key or pad button. The name tables and the bindings are all
 * indexed by enumerator value, so their order must follow the enums. A value out of range gives an
 * empty name, and an unknown name gives nullopt.
 */
#include "engine/input/InputBindings.h"

namespace engine {

namespace {

// Entry i names the action with value i: Pause is 4, so it reads the fifth entry. A missing last
// entry would still compile and leave an empty name.
constexpr std::array<std::string_view, static_cast<std::size_t>(InputAction::Count)> kActionNames = {
    "RollLeft", "RollRight", "RollForward", "RollBack", "Pause", "Press", "Restart", "Screenshot"};
constexpr std::array<std::string_view, static_cast<std::size_t>(InputAction::Count)> kActionCaptions = {
    "Roll left", "Roll right", "Roll forward", "Roll back", "Pause / back", "Press", "Restart", "Screenshot"};
// Spelled "DPadUp" although the enumerator is DpadUp; the lookup compares exactly, so "DpadUp" is
// not found.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kPadNames = {
    "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};

}  // namespace

std::string_view InputActionName(InputAction action) {
  const auto i = static_cast<std::size_t>(action);
  return i < kActionNames.size() ? kActionNames[i] : std::string_view();
}

std::string_view InputActionCaption(InputAction action) {
  const auto i = static_cast<std::size_t>(action);
  return i < kActionCaptions.size() ? kActionCaptions[i] : std::string_view();
}

// Matches the stored names only, case included: "RollLeft" is found, the caption "Roll left" is
// not.
std::optional<InputAction> InputActionFromName(std::string_view name) {
  for (std::size_t i = 0; i < kActionNames.size(); ++i)
    if (kActionNames[i] == name) return static_cast<InputAction>(i);
  return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kPadNames.size() ? kPadNames[i] : std::string_view();
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kPadNames.size(); ++i)
    if (kPadNames[i] == name) return static_cast<GamepadButton>(i);
  return std::nullopt;
}

// One row per action in enum order, each holding the key, the pad button and the fixed key. The
// table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const InputBindings& DefaultInputBindings() {
  static const InputBindings defaults = {{
      {KeyCode::A, GamepadButton::DpadLeft, KeyCode::LeftArrow},
      {KeyCode::D, GamepadButton::DpadRight, KeyCode::RightArrow},
      {KeyCode::W, GamepadButton::DpadUp, KeyCode::UpArrow},
      {KeyCode::S, GamepadButton::DpadDown, KeyCode::DownArrow},
      {KeyCode::Escape, GamepadButton::B, KeyCode::None},
      {KeyCode::Return, GamepadButton::A, KeyCode::Space},
      {KeyCode::R, GamepadButton::Y, KeyCode::None},
      {KeyCode::F12, std::nullopt, KeyCode::None},
  }};
  return defaults;
}

std::optional<InputAction> ActionUsingKey(const InputBindings& bindings, KeyCode key, InputAction except) {
  // Actions without a fixed key hold None there, so searching for None would report a conflict
  // with the first of them.
  if (key == KeyCode::None) return std::nullopt;
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const auto action = static_cast<InputAction>(i);
    // With the defaults, Space is found through the fixed key of Press. If several actions share a
    // key, the lowest enumerator wins.
    if (action != except && (bindings[i].key == key || bindings[i].fixedKey == key)) return action;
  }
  return std::nullopt;
}

std::optional<InputAction> ActionUsingPad(const InputBindings& bindings, GamepadButton pad, InputAction except) {
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const auto action = static_cast<InputAction>(i);
    // An empty pad never equals a button, so an action without one (Screenshot by default) is
    // passed over.
    if (action != except && bindings[i].pad == pad) return action;
  }
  return std::nullopt;
}

// None counts as reserved too, so a caller that refuses reserved keys also refuses an unmapped
// one.
bool ReservedKey(KeyCode key) { return key == KeyCode::Tab || key == KeyCode::F11 || key == KeyCode::None; }

}  // namespace engine
