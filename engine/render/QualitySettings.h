#pragma once
// Named quality presets, each with its render scale and shadow settings. The names come from
// the project settings when it lists them, else Low, Medium, High.

#include <string>
#include <vector>

namespace engine {

struct QualityPreset {
  std::string name;
  float renderScale = 1;   // of the screen's pixels the 3D view is drawn at (0.1 … 2)
  int shadowMapSize = 1024;  // 0: no shadows
  float shadowDistance = 40;
  int shadowSamples = 4;   // 1, 4 or 9 filtered taps
};

class QualitySettings {
 public:
  static std::vector<std::string> names();
  static int count();
  static int GetQualityLevel();
  // Switches to preset i (clamped), applying all of its settings at once.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static QualityPreset& preset(int index);  // clamped
  static QualityPreset& current() { return preset(GetQualityLevel()); }
  // The render scale of the current preset, clamped to 0.1 … 2.
  static float renderScale();
  // Sets the render scale of one preset / of every preset.
  static void SetRenderScale(int index, float scale);
  static void SetRenderScaleAll(float scale);
  // Replaces the presets (the project's names, or the defaults when empty); keeps the level.
  static void Configure(const std::vector<std::string>& names);
};

}  // namespace engine
