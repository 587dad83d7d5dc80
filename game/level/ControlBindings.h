#pragma once
// The player's key and pad bindings, stored by name so that they survive an update:
// "Bind.Key.RollForward": "W", "Bind.Pad.Restart": "Y" ("None": no pad button). A stored
// binding that names no key, is of the wrong type, takes a reserved key or one another action
// already holds keeps the default for that entry, with one warning naming it.

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

namespace Player {

class ControlBindings {
 public:
  static std::string KeyPreference(engine::InputAction action);
  static std::string PadPreference(engine::InputAction action);

  // The bindings in the preference store; each bad entry adds one line to `warnings`.
  static engine::InputBindings Load(std::vector<std::string>* warnings = nullptr);
  // Loads, names the bad entries on stderr and hands the bindings to the input.
  static void LoadAndApply();

  // Binds a key or pad button to an action, stores and applies it: nullopt when done, else
  // why not ("Taken by Roll left", "Kept for the menus").
  static std::optional<std::string> BindKey(engine::InputAction action, engine::KeyCode key);
  static std::optional<std::string> BindPad(engine::InputAction action, std::optional<engine::GamepadButton> pad);
  // Forgets the stored bindings and applies the defaults.
  static void RestoreDefaults();

  // "W", "Up Arrow", "Pad Y", "None" as a player reads them.
  static std::string KeyCaption(engine::KeyCode key);
  static std::string PadCaption(std::optional<engine::GamepadButton> pad);
};

}  // namespace Player
