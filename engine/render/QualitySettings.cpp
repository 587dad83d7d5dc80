/*
 * Keeps one process-wide list of presets and the current level, filled with three defaults on
 * first use and rebuilt by Configure. Indices are clamped to the list, which works because neither
 * way of filling it leaves it empty.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
  std::vector<QualityPreset> presets;
  int level = 0;
};

// Shadow and scale settings by position: the first preset is the cheapest.
QualityPreset Tier(std::string name, int i, int n) {
  // Settings follow the place in the list, not the name. Five presets give t = 0, 0.25, 0.5, 0.75
  // and 1: two cheap, one middle, two top. A single preset takes the top tier, which also avoids
  // dividing by zero.
  const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
  QualityPreset p;
  p.name = std::move(name);
  if (t < 0.34f) {
    p.renderScale = 0.75f;
    p.shadowMapSize = 1024;
    p.shadowDistance = 30;
    p.shadowSamples = 1;
  } else if (t < 0.67f) {
    p.renderScale = 1.0f;
    p.shadowMapSize = 2048;
    p.shadowDistance = 45;
    p.shadowSamples = 4;
  } else {
    p.renderScale = 1.0f;
    p.shadowMapSize = 4096;
    p.shadowDistance = 60;
    p.shadowSamples = 9;
  }
  return p;
}

State& S() {
  static State s = [] {
    State st;
    const char* names[] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i) st.presets.push_back(Tier(names[i], i, 3));
    return st;
  }();
  return s;
}
}  // namespace

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (auto& p : S().presets) out.push_back(p.name);
  return out;
}
int QualitySettings::count() { return static_cast<int>(S().presets.size()); }
int QualitySettings::GetQualityLevel() { return S().level; }
void QualitySettings::SetQualityLevel(int index, bool) { S().level = std::clamp(index, 0, count() - 1); }
QualityPreset& QualitySettings::preset(int index) {
  return S().presets[static_cast<std::size_t>(std::clamp(index, 0, count() - 1))];
}
// Clamped on reading as well, since preset() hands out a mutable reference through which any scale
// can be stored.
float QualitySettings::renderScale() { return std::clamp(current().renderScale, 0.1f, 2.0f); }
void QualitySettings::SetRenderScale(int index, float scale) { preset(index).renderScale = std::clamp(scale, 0.1f, 2.0f); }
void QualitySettings::SetRenderScaleAll(float scale) {
  for (int i = 0; i < count(); ++i) SetRenderScale(i, scale);
}
void QualitySettings::Configure(const std::vector<std::string>& names) {
  State& s = S();
  std::vector<std::string> n = names.empty() ? std::vector<std::string>{"Low", "Medium", "High"} : names;
  // Render scales set earlier are lost here, and references from preset() no longer hold, so call
  // this before adjusting presets.
  s.presets.clear();
  for (int i = 0; i < static_cast<int>(n.size()); ++i) s.presets.push_back(Tier(n[static_cast<std::size_t>(i)], i, static_cast<int>(n.size())));
  // The level is kept as an index, not a name: level 2 becomes 1 when only two presets remain.
  s.level = std::clamp(s.level, 0, count() - 1);
}

}  // namespace engine
