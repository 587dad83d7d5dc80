/*
 * Moves the player's bindings between the preference store and the input, and words them for
 * display. Load starts from the defaults, lays the readable stored names over them, then settles
 * clashes; LoadAndApply prints the warnings and hands the result to the input. BindKey and BindPad
 * work on a copy of the input's live bindings and refuse before changing anything, so a refused
 * choice leaves input and store as they were. On success they apply the copy first and then store
 * it whole.
 */
#include "game/level/ControlBindings.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/core/Preferences.h"
#include "engine/input/Input.h"

namespace Player {

using engine::ActionBinding;
using engine::GamepadButton;
using engine::InputAction;
using engine::InputBindings;
using engine::KeyCode;

namespace {

constexpr std::size_t kActions = static_cast<std::size_t>(InputAction::Count);

InputAction ActionAt(std::size_t i) { return static_cast<InputAction>(i); }

// The stored string under `key`: nullopt when none is stored; a warning when it is no string.
std::optional<std::string> StoredName(const std::string& key, std::vector<std::string>* warnings, bool& bad) {
  bad = false;
  if (!engine::Preferences::HasKey(key)) {
    if (engine::Preferences::Dropped(key) && warnings)
      warnings->push_back(fmt::format("preferences: \"{}\" is not a key name; using the default", key));
    return std::nullopt;
  }
  // Asks twice with different fallbacks: a stored string comes back the same both times, while a
  // value of another type yields first one fallback and then the other, which is how the mismatch
  // shows.
  const std::string a = engine::Preferences::GetString(key, "\x01"), b = engine::Preferences::GetString(key, "\x02");
  if (a != b) {
    if (warnings) warnings->push_back(fmt::format("preferences: \"{}\" is not a key name; using the default", key));
    bad = true;
    return std::nullopt;
  }
  return a;
}

// Two actions on one key or button: the entry that was read from the store goes back to its
// default. Defaults never clash, so this ends.
void RevertClashes(InputBindings& b, std::array<bool, kActions>& keyStored, std::array<bool, kActions>& padStored,
                   std::vector<std::string>* warnings) {
  const InputBindings& defaults = engine::DefaultInputBindings();
  // One revert can cause a new clash with an action already passed, so the walk repeats until
  // nothing changes. Say actions 0, 1 and 2 default to A, B and C, and the store puts 0 on B and 1
  // on C. The first pass finds 0 free of clashes, then moves 1 back to B; the second pass finds 0
  // clashing with it and moves 0 back to A. Each revert clears a stored flag, which bounds the
  // number of passes.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < kActions; ++i) {
      // When two stored entries share a key, the lower action reverts first and the other may then
      // keep the key.
      if (keyStored[i] && engine::ActionUsingKey(b, b[i].key, ActionAt(i))) {
        if (warnings)
          warnings->push_back(fmt::format("preferences: \"{}\" binds {}, which {} holds; using the default",
                                          ControlBindings::KeyPreference(ActionAt(i)), engine::KeyCodeName(b[i].key),
                                          engine::InputActionName(*engine::ActionUsingKey(b, b[i].key, ActionAt(i)))));
        b[i].key = defaults[i].key;
        keyStored[i] = false;
        changed = true;
      }
      // An action without a pad button has nothing to clash with and is skipped.
      if (padStored[i] && b[i].pad && engine::ActionUsingPad(b, *b[i].pad, ActionAt(i))) {
        if (warnings)
          warnings->push_back(fmt::format("preferences: \"{}\" binds {}, which {} holds; using the default",
                                          ControlBindings::PadPreference(ActionAt(i)), engine::GamepadButtonName(*b[i].pad),
                                          engine::InputActionName(*engine::ActionUsingPad(b, *b[i].pad, ActionAt(i)))));
        b[i].pad = defaults[i].pad;
        padStored[i] = false;
        changed = true;
      }
    }
  }
}

void Store(const InputBindings& b) {
  const InputBindings& defaults = engine::DefaultInputBindings();
  for (std::size_t i = 0; i < kActions; ++i) {
    const std::string key = ControlBindings::KeyPreference(ActionAt(i)), pad = ControlBindings::PadPreference(ActionAt(i));
    // Only differences from the defaults are kept: binding an action back to its default key
    // deletes its preference, so Load later takes whatever the default is by then.
    if (b[i].key == defaults[i].key) engine::Preferences::DeleteKey(key);
    else engine::Preferences::SetString(key, std::string(engine::KeyCodeName(b[i].key)));
    // An action stripped of its button is written as "None", because a missing preference would
    // read back as the default button.
    if (b[i].pad == defaults[i].pad) engine::Preferences::DeleteKey(pad);
    else engine::Preferences::SetString(pad, b[i].pad ? std::string(engine::GamepadButtonName(*b[i].pad)) : "None");
  }
  engine::Preferences::Save();
}

}  // namespace

// The preference key is built from the action's name, so a renamed action would no longer find
// what was stored under its old name.
std::string ControlBindings::KeyPreference(InputAction action) {
  return "Bind.Key." + std::string(engine::InputActionName(action));
}

std::string ControlBindings::PadPreference(InputAction action) {
  return "Bind.Pad." + std::string(engine::InputActionName(action));
}

InputBindings ControlBindings::Load(std::vector<std::string>* warnings) {
  InputBindings b = engine::DefaultInputBindings();
  std::array<bool, kActions> keyStored{}, padStored{};
  for (std::size_t i = 0; i < kActions; ++i) {
    bool bad = false;
    const std::string keyPref = KeyPreference(ActionAt(i));
    if (auto name = StoredName(keyPref, warnings, bad)) {
      const KeyCode key = engine::KeyCodeFromName(*name);
      if (key == KeyCode::None) {
        if (warnings) warnings->push_back(fmt::format("preferences: \"{}\" names no key (\"{}\"); using the default", keyPref, *name));
      } else if (engine::ReservedKey(key)) {
        if (warnings) warnings->push_back(fmt::format("preferences: \"{}\" binds {}, kept for the menus; using the default", keyPref, *name));
      } else {
        b[i].key = key;
        // Only an accepted entry is marked as stored, so RevertClashes leaves alone the ones that
        // already sit at their default.
        keyStored[i] = true;
      }
    }
    const std::string padPref = PadPreference(ActionAt(i));
    if (auto name = StoredName(padPref, warnings, bad)) {
      if (*name == "None") {
        b[i].pad.reset();
        padStored[i] = true;
      } else if (auto pad = engine::GamepadButtonFromName(*name)) {
        b[i].pad = *pad;
        padStored[i] = true;
      } else if (warnings) {
        warnings->push_back(fmt::format("preferences: \"{}\" names no pad button (\"{}\"); using the default", padPref, *name));
      }
    }
  }
  // Runs after all entries are in, since an early action may clash with one read later.
  RevertClashes(b, keyStored, padStored, warnings);
  return b;
}

void ControlBindings::LoadAndApply() {
  std::vector<std::string> warnings;
  const InputBindings b = Load(&warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "ferrolune: %s\n", w.c_str());
  engine::Input::SetBindings(b);
}

std::optional<std::string> ControlBindings::BindKey(InputAction action, KeyCode key) {
  if (engine::ReservedKey(key)) return std::string("Kept for the menus");
  InputBindings b = engine::Input::bindings();
  if (auto other = engine::ActionUsingKey(b, key, action))
    return fmt::format("Taken by {}", engine::InputActionCaption(*other));
  b[static_cast<std::size_t>(action)].key = key;
  engine::Input::SetBindings(b);
  Store(b);
  return std::nullopt;
}

std::optional<std::string> ControlBindings::BindPad(InputAction action, std::optional<GamepadButton> pad) {
  InputBindings b = engine::Input::bindings();
  // Several actions may go without a pad button, so only a real button is checked against the
  // others.
  if (pad)
    if (auto other = engine::ActionUsingPad(b, *pad, action))
      return fmt::format("Taken by {}", engine::InputActionCaption(*other));
  b[static_cast<std::size_t>(action)].pad = pad;
  engine::Input::SetBindings(b);
  Store(b);
  return std::nullopt;
}

void ControlBindings::RestoreDefaults() {
  engine::Input::SetBindings(engine::DefaultInputBindings());
  // Each entry equals its default here, so Store deletes both preferences of each action.
  Store(engine::DefaultInputBindings());
}

std::string ControlBindings::KeyCaption(KeyCode key) {
  switch (key) {
    case KeyCode::UpArrow: return "Up Arrow";
    case KeyCode::DownArrow: return "Down Arrow";
    case KeyCode::LeftArrow: return "Left Arrow";
    case KeyCode::RightArrow: return "Right Arrow";
    case KeyCode::Return: return "Enter";
    case KeyCode::None: return "None";
    default: break;
  }
  std::string name(engine::KeyCodeName(key));
  // Searching backwards from position 0 tests the prefix only: "Alpha1" becomes "1".
  if (name.rfind("Alpha", 0) == 0) return name.substr(5);
  return name;
}

std::string ControlBindings::PadCaption(std::optional<GamepadButton> pad) {
  if (!pad) return "None";
  std::string name(engine::GamepadButtonName(*pad));
  // The four letters of the prefix are cut off and reworded: "DPadUp" becomes "D-pad Up".
  if (name.rfind("DPad", 0) == 0) return "D-pad " + name.substr(4);
  return "Pad " + name;
}

}  // namespace Player
