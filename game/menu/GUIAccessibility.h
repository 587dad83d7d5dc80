#pragma once
// The Accessibility rows of the settings window's second page that make the game easier to
// take in: the text size (100, 125, 150 %) and reduced motion. Each is a slider with a label,
// applied at once and stored under its preference key.

#include <string>

#include "engine/core/Behaviour.h"
#include "game/menu/GUISettings.h"

namespace GUI::Menu {

class GUIAccessibility : public engine::Behaviour {
 public:
  using SettingPrefab = GUISettings::SettingPrefab;

  SettingPrefab TextSize;       // slider 0 … 2: 100, 125, 150 %
  SettingPrefab ReducedMotion;  // slider 0 … 1

  void Awake() override;

  // "Text Size (125%)", "Reduced Motion (Enabled)".
  static std::string TextSizeLabel(int percent);
  static std::string ReducedMotionLabel(bool on);
};

}  // namespace GUI::Menu
