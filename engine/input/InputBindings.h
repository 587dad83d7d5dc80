#pragma once
// The keys and pad buttons behind the player's actions. Every action has one key and at most
// one pad button of the player's choosing; the roll actions keep their arrow key and Press
// keeps Space besides, fixed, since they also move and press in the menus. The axes, the back
// key, the menus' press and the screenshot read their actions through these bindings.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

enum class InputAction : std::uint8_t { RollLeft, RollRight, RollForward, RollBack, Pause, Press, Restart, Screenshot, Count };

struct ActionBinding {
  KeyCode key = KeyCode::None;
  std::optional<GamepadButton> pad;
  KeyCode fixedKey = KeyCode::None;  // kept whatever the player binds

  bool operator==(const ActionBinding&) const = default;
};

using InputBindings = std::array<ActionBinding, static_cast<std::size_t>(InputAction::Count)>;
static_assert(static_cast<std::size_t>(InputAction::Count) == 8, "Input.h names the bindings' size");

// "RollLeft", … as stored; "Roll left", … as shown.
std::string_view InputActionName(InputAction action);
std::string_view InputActionCaption(InputAction action);
std::optional<InputAction> InputActionFromName(std::string_view name);

// "A", "B", "X", "Y", "Start", "Back", "DPadUp", …; nullopt if unknown.
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

// A: Roll left with A (and the left arrow) and the d-pad's left, …, Pause: Escape and B,
// Press: Return (and Space) and A, Restart: R and Y, Screenshot: F12.
const InputBindings& DefaultInputBindings();

// The action other than `except` that already uses the key (its own or its fixed key).
std::optional<InputAction> ActionUsingKey(const InputBindings& bindings, KeyCode key, InputAction except);
std::optional<InputAction> ActionUsingPad(const InputBindings& bindings, GamepadButton pad, InputAction except);
// Keys no action may take: the menus' Tab and full screen's F11.
bool ReservedKey(KeyCode key);

}  // namespace engine
