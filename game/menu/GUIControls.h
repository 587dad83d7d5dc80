#pragma once
// The widgets of the settings window's Controls and Accessibility page: steering (sensitivity,
// curve, inverted forward) and the touch sticks (mode, size, dead zone, swapped halves,
// one-stick play), each a slider with a label, applied at once and stored under its
// preference key; and the button that opens the key and pad bindings.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/menu/GUISettings.h"

namespace GUI::Menu {

class GUIControls : public engine::Behaviour {
 public:
  using SettingPrefab = GUISettings::SettingPrefab;

  SettingPrefab Sensitivity;
  SettingPrefab SteeringCurve;
  SettingPrefab InvertForward;
  SettingPrefab TouchSticks;
  SettingPrefab StickSize;
  SettingPrefab DeadZone;
  SettingPrefab SwapSticks;
  SettingPrefab OneStick;
  engine::Ref<engine::Button> KeyBindings;

  void Awake() override;

  // The label of a row for a stored value ("Sensitivity (150%)", "Steering Curve (Smooth)").
  static std::string Label(const std::string& key, int value);

 private:
  // A row whose slider holds the stored value divided by `step` (percentages step by 5).
  void AddRow(SettingPrefab& widget, const std::string& key, int step);
};

}  // namespace GUI::Menu
