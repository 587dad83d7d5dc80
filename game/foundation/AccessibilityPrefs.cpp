/*
 * Reads both choices from the preference store on each call, keeping no copy, and writes changes
 * straight back. Both getters share one checked read, which falls back to a default and reports
 * the bad key through a set that lasts until ResetRunState. Only the text size is also pushed to
 * the engine, as a scale.
 */
#include "game/foundation/AccessibilityPrefs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/Preferences.h"
#include "engine/ui/Text.h"

namespace Accessibility {

namespace {

std::set<std::string>& Warned() {
  static std::set<std::string> warned;
  return warned;
}

void WarnOnce(const char* key, const char* expected) {
  // insert yields false for a key already in the set, so a getter called repeatedly prints one
  // line.
  if (!Warned().insert(key).second) return;
  std::fprintf(stderr, "preferences: \"%s\" is not %s; the default is used\n", key, expected);
}

// The stored integer, or fallback (with a warning) when the key holds something else.
int StoredInt(const char* key, int fallback, bool (*valid)(int), const char* expected) {
  if (!engine::Preferences::HasKey(key)) return fallback;
  // The lowest int, which neither validity test accepts; absent keys have already returned above.
  constexpr int kNotAnInt = -2147483647 - 1;
  const int value = engine::Preferences::GetInt(key, kNotAnInt);
  if (value == kNotAnInt || !valid(value)) {
    WarnOnce(key, expected);
    return fallback;
  }
  return value;
}

bool IsTextSize(int v) { return std::find(std::begin(TEXT_SIZES), std::end(TEXT_SIZES), v) != std::end(TEXT_SIZES); }
bool IsSwitch(int v) { return v == 0 || v == 1; }

}  // namespace

int TextSizePercent() { return StoredInt(TEXT_SIZE_KEY, 100, IsTextSize, "100, 125 or 150"); }

bool ReducedMotion() { return StoredInt(REDUCED_MOTION_KEY, 0, IsSwitch, "0 or 1") == 1; }

void SetTextSizePercent(int percent) {
  // An unlisted size such as 110 becomes 100 before it is stored, so store and labels agree.
  if (!IsTextSize(percent)) percent = 100;
  engine::Preferences::SetInt(TEXT_SIZE_KEY, percent);
  engine::Preferences::Save();
  engine::Text::SetSizeScale(static_cast<float>(percent) / 100.0f);
}

void SetReducedMotion(bool on) {
  engine::Preferences::SetInt(REDUCED_MOTION_KEY, on ? 1 : 0);
  engine::Preferences::Save();
}

void ApplyTextSize() { engine::Text::SetSizeScale(static_cast<float>(TextSizePercent()) / 100.0f); }

void ResetRunState() {
  Warned().clear();
  engine::Text::SetSizeScale(1);
}

}  // namespace Accessibility
