/*
 * Reads the steering preferences into a range-checked struct, caches it, and shapes input with it.
 * Load passes each preference through ReadInt or ReadSwitch, so a bad one falls back alone and the
 * rest still count. Current fills the cache on first use, while SetCurrent and Reload replace its
 * content without writing to the store. Shape and StickValue use only the object they are called
 * on.
 */
#include "game/level/ControlSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Preferences.h"

namespace Player {

namespace {

std::optional<ControlSettings>& Cached() {
  static std::optional<ControlSettings> settings;
  return settings;
}

// A whole number in [min, max] under `key`, else `fallback` (and a warning when one was stored).
int ReadInt(const std::string& key, int fallback, int min, int max, std::vector<std::string>* warnings) {
  if (!engine::Preferences::HasKey(key)) return fallback;
  // A stored whole number comes back the same for both fallbacks; a value of another type returns
  // INT_MIN and then INT_MAX, so the two differ.
  const int low = engine::Preferences::GetInt(key, INT_MIN), high = engine::Preferences::GetInt(key, INT_MAX);
  if (low != high) {
    if (warnings) warnings->push_back(fmt::format("preferences: \"{}\" is not a whole number; using {}", key, fallback));
    return fallback;
  }
  if (low < min || low > max) {
    if (warnings)
      warnings->push_back(fmt::format("preferences: \"{}\" is {}, outside {}-{}; using {}", key, low, min, max, fallback));
    return fallback;
  }
  return low;
}

bool ReadSwitch(const std::string& key, std::vector<std::string>* warnings) {
  // Only 0 and 1 count as a switch: a stored 2 adds a warning and reads as off.
  return ReadInt(key, 0, 0, 1, warnings) != 0;
}

}  // namespace

ControlSettings ControlSettings::Load(std::vector<std::string>* warnings) {
  ControlSettings s;
  s.Sensitivity = ReadInt("Sensitivity", s.Sensitivity, MIN_SENSITIVITY, MAX_SENSITIVITY, warnings);
  s.Curve = ReadSwitch("SteeringCurve", warnings) ? SteeringCurve::Smooth : SteeringCurve::Linear;
  s.InvertForward = ReadSwitch("InvertForward", warnings);
  s.Sticks = ReadSwitch("TouchSticks", warnings) ? StickMode::Fixed : StickMode::Floating;
  s.StickSize = ReadInt("StickSize", s.StickSize, MIN_STICK_SIZE, MAX_STICK_SIZE, warnings);
  s.DeadZone = ReadInt("DeadZone", s.DeadZone, MIN_DEAD_ZONE, MAX_DEAD_ZONE, warnings);
  s.SwapSticks = ReadSwitch("SwapSticks", warnings);
  s.OneStick = ReadSwitch("OneStick", warnings);
  return s;
}

const ControlSettings& ControlSettings::Current() {
  auto& cached = Cached();
  if (!cached) {
    std::vector<std::string> warnings;
    cached = Load(&warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
  }
  return *cached;
}

void ControlSettings::SetCurrent(const ControlSettings& settings) { Cached() = settings; }

void ControlSettings::Reload() { Cached() = Load(); }

engine::Vec2 ControlSettings::Shape(engine::Vec2 steering) const {
  if (Curve == SteeringCurve::Smooth) {
    // Small movements steer gently, a full one as before: each axis squared, keeping its sign.
    steering.x *= std::abs(steering.x);
    steering.y *= std::abs(steering.y);
  }
  // Scaling comes after the curve: on Smooth at 200 percent, 0.5 becomes 0.25 and then 0.5. The
  // result is not clamped here, so a full 1 becomes 2.
  if (Sensitivity != 100) steering *= static_cast<float>(Sensitivity) / 100.0f;
  if (InvertForward) steering.y = -steering.y;
  return steering;
}

float ControlSettings::StickValue(float raw) const {
  if (DeadZone <= 0) return raw;
  const float zone = static_cast<float>(DeadZone) / 100.0f;
  const float a = std::abs(raw);
  if (a <= zone) return 0;
  // With a dead zone of 20, a raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 and -0.6 gives -0.5. Steering
  // thus grows from 0 at the zone's edge instead of jumping to 0.2.
  return std::copysign(std::min(1.0f, (a - zone) / (1 - zone)), raw);
}

}  // namespace Player
