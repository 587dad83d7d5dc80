#pragma once
// --autopilot --newcomer: the autopilot's route steered as a first-time player with keys would.
// It looks every 0.25 s at the change of velocity the autopilot wants, misjudges its
// direction by up to 10° (seeded), and 0.3 s later taps the arrow keys that point that way
// for 0.15 to 0.5 s, longer for a bigger change. The keys go through the keyboard's path,
// ramp included; a tap of a key still held from the last one holds it on. Small errors are
// left alone: the ball's braking drag takes over once the keys are up.

#include <array>
#include <cstdint>
#include <deque>

#include "engine/core/Math.h"

namespace engine {
class InputModule;
}

namespace app {

class Newcomer {
 public:
  static constexpr double DECISION_INTERVAL = 0.25;
  static constexpr double REACTION_DELAY = 0.3;
  static constexpr double SHORTEST_TAP = 0.15;
  static constexpr double LONGEST_TAP = 0.5;
  static constexpr float LARGEST_AIM_ERROR = 10;  // degrees, either way

  explicit Newcomer(std::uint64_t seed);

  // One frame at `now` (unscaled seconds). `change` is the wanted change of the ball's
  // velocity (horizontal), `right` and `forward` the rig's flattened axes the keys steer
  // along, `push` the ball's acceleration while a key is held (m/s²).
  void Frame(engine::InputModule& input, double now, const engine::Vec3& change, const engine::Vec3& right,
             const engine::Vec3& forward, float push);
  // Lets go of every key and forgets what was planned (the attempt is over, a new ball).
  void Release(engine::InputModule& input);

 private:
  struct Tap {
    double at = 0;
    double length = 0;
    int sideways = 0;  // -1 left, 0 none, 1 right
    int forward = 0;   // -1 back, 0 none, 1 forward
  };
  struct HeldKey {
    int direction = 0;  // the key held on this axis, as a sign; 0 none
    double until = 0;
  };

  Tap Decide(double now, const engine::Vec3& change, const engine::Vec3& right, const engine::Vec3& forward,
             float push);
  void Press(engine::InputModule& input, int axis, int direction, double until);
  void LetGo(engine::InputModule& input, int axis);
  // Uniform in [0, 1), the same for a seed on every machine.
  double Random();

  std::uint64_t state_;
  double nextDecision_ = -1;
  std::deque<Tap> planned_;
  std::array<HeldKey, 2> held_{};  // sideways, forward
};

}  // namespace app
