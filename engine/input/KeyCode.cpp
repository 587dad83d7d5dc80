/*
 * Translates between key codes and their names, using one table indexed by the enum's value for
 * both directions.
 */
#include <array>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

namespace {
// The order must match KeyCode exactly. The array size does not catch swapped names, and a
// forgotten one only leaves an empty string at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",      "Escape",     "Space",     "Return",     "Backspace", "Tab",       "LeftShift",
    "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",  "UpArrow",   "DownArrow",
    "LeftArrow", "RightArrow", "A",         "B",          "C",         "D",         "E",
    "F",         "G",          "H",         "I",          "J",         "K",         "L",
    "M",         "N",          "O",         "P",          "Q",         "R",         "S",
    "T",         "U",          "V",         "W",          "X",         "Y",         "Z",
    "Alpha0",    "Alpha1",     "Alpha2",    "Alpha3",     "Alpha4",    "Alpha5",    "Alpha6",
    "Alpha7",    "Alpha8",     "Alpha9",    "F1",         "F2",        "F3",        "F4",
    "F5",        "F6",         "F7",        "F8",         "F9",        "F10",       "F11",
    "F12"};
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  // Matching is exact, including case. Index 0 is skipped because None is also the result for no
  // match.
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  // A value outside the table, such as Count, reads as "None".
  return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace engine
