/*
 * Ties the control settings' sliders to their preferences through one shared routine, AddRow.
 * Stored turns the loaded ControlSettings into the integer a row keeps, and Label turns that
 * integer into words using the Rows table. A row's key serves as preference key, table key and
 * Stored selector, so the three must agree.
 */
#include "game/menu/GUIControls.h"

#include <cmath>
#include <map>

#include <fmt/format.h>

#include "engine/core/Preferences.h"
#include "game/level/ControlSettings.h"

namespace GUI::Menu {

namespace {

// A null `off` marks a percentage row, and Label relies on that; a switch needs both words, since
// either may be formatted.
struct RowText {
  const char* caption;
  const char* off;  // the words for 0 and 1 of a switch; null for a percentage
  const char* on;
};

const std::map<std::string, RowText>& Rows() {
  static const std::map<std::string, RowText> rows = {
      {"Sensitivity", {"Sensitivity", nullptr, nullptr}},
      {"SteeringCurve", {"Steering Curve", "Linear", "Smooth"}},
      {"InvertForward", {"Invert Forward", "Disabled", "Enabled"}},
      {"TouchSticks", {"Touch Sticks", "Floating", "Fixed"}},
      {"StickSize", {"Stick Size", nullptr, nullptr}},
      {"DeadZone", {"Dead Zone", nullptr, nullptr}},
      {"SwapSticks", {"Swap Sticks", "Disabled", "Enabled"}},
      {"OneStick", {"One Stick", "Disabled", "Enabled"}},
  };
  return rows;
}

// The value a row shows and stores: what the store holds when it is sound, else the default.
int Stored(const std::string& key) {
  // Goes through ControlSettings instead of reading the raw preference, so a row shows the value
  // the settings resolve to.
  const Player::ControlSettings s = Player::ControlSettings::Load();
  if (key == "Sensitivity") return s.Sensitivity;
  if (key == "SteeringCurve") return s.Curve == Player::SteeringCurve::Smooth ? 1 : 0;
  if (key == "InvertForward") return s.InvertForward ? 1 : 0;
  if (key == "TouchSticks") return s.Sticks == Player::StickMode::Fixed ? 1 : 0;
  if (key == "StickSize") return s.StickSize;
  if (key == "DeadZone") return s.DeadZone;
  if (key == "SwapSticks") return s.SwapSticks ? 1 : 0;
  if (key == "OneStick") return s.OneStick ? 1 : 0;
  return 0;
}

}  // namespace

// "Sensitivity" with 150 gives "Sensitivity (150%)"; "TouchSticks" with 0 gives "Touch Sticks
// (Floating)". A key missing from the table is returned as it is.
std::string GUIControls::Label(const std::string& key, int value) {
  const auto it = Rows().find(key);
  if (it == Rows().end()) return key;
  const RowText& row = it->second;
  if (!row.off) return fmt::format("{} ({}%)", row.caption, value);
  return fmt::format("{} ({})", row.caption, value != 0 ? row.on : row.off);
}

void GUIControls::Awake() {
  using Player::ControlSettings;
  // The last argument is the stored amount per slider notch: 5 for percentages, 1 for switches.
  AddRow(Sensitivity, "Sensitivity", 5);
  AddRow(SteeringCurve, "SteeringCurve", 1);
  AddRow(InvertForward, "InvertForward", 1);
  AddRow(TouchSticks, "TouchSticks", 1);
  AddRow(StickSize, "StickSize", 5);
  AddRow(DeadZone, "DeadZone", 5);
  AddRow(SwapSticks, "SwapSticks", 1);
  AddRow(OneStick, "OneStick", 1);
}

void GUIControls::AddRow(SettingPrefab& widget, const std::string& key, int step) {
  const int value = Stored(key);
  if (widget.Text) widget.Text->text = Label(key, value);
  if (!widget.Slider) return;
  // With a step of 5, a stored 150 sits at slider position 30, and the listener turns 30 back into
  // 150. The value is set before the listener exists, so filling the row writes nothing.
  widget.Slider->SetValue(static_cast<float>(value / step));
  // Holds the widget by reference, so the widget must live as long as the slider can call this;
  // key and step are copied because they end with AddRow.
  widget.Slider->onValueChanged.AddListener([&widget, key, step](float v) {
    const int stored = static_cast<int>(std::lround(v)) * step;
    if (widget.Text) widget.Text->text = Label(key, stored);
    engine::Preferences::SetInt(key, stored);
    engine::Preferences::Save();
    // Comes after the store, so the reload happens with the new value already in the preferences.
    Player::ControlSettings::Reload();
  });
}

}  // namespace GUI::Menu
