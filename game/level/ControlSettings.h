#pragma once
// How the player likes to steer: sensitivity, response curve, inverted forward, and the touch
// sticks' mode, size, dead zone, sides and one-stick play. Stored under their own preference
// keys; a stored value that is missing, of the wrong type or out of range reads as the
// default, and a bad one is named once on stderr. The defaults steer exactly as the game
// always has.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Player {

enum class SteeringCurve { Linear, Smooth };
// Floating: a stick appears where the thumb lands in its half. Fixed: it stays at its home place.
enum class StickMode { Floating, Fixed };

struct ControlSettings {
  static constexpr int MIN_SENSITIVITY = 50, MAX_SENSITIVITY = 200;
  static constexpr int MIN_STICK_SIZE = 75, MAX_STICK_SIZE = 150;
  static constexpr int MIN_DEAD_ZONE = 0, MAX_DEAD_ZONE = 30;

  int Sensitivity = 100;  // percent
  SteeringCurve Curve = SteeringCurve::Linear;
  bool InvertForward = false;
  StickMode Sticks = StickMode::Floating;
  int StickSize = 100;  // percent of the sticks' drawn size
  int DeadZone = 0;     // percent of a stick's travel that steers nothing
  bool SwapSticks = false;  // forward and back on the left half, sideways on the right
  bool OneStick = false;    // one stick steers both axes, wherever the thumb lands

  // The settings in the preference store; each bad entry adds one line to `warnings`.
  static ControlSettings Load(std::vector<std::string>* warnings = nullptr);
  // What the game steers with: loaded on first use (bad entries named on stderr), replaced
  // by the settings window.
  static const ControlSettings& Current();
  static void SetCurrent(const ControlSettings& settings);
  // Reads the store again, silently (after a change of a preference).
  static void Reload();

  // Sensitivity, curve and inversion applied to a steering vector; the defaults return it
  // unchanged, bit for bit.
  engine::Vec2 Shape(engine::Vec2 steering) const;
  // A stick's value past the dead zone, rescaled so it still reaches ±1.
  float StickValue(float raw) const;
};

}  // namespace Player
