#pragma once
// --autopilot --newcomer: the autopilot's route steered as a first-time player with keys would.
// It looks every 0.25 s where the ball is heading, as a player does: where it will be once
// its fingers act (0.3 s on at its speed) and how fast it will go with the keys already
// decided on. It asks the route for the velocity wanted there, misjudges the direction of the
// change by up to 10° (seeded), and 0.3 s later taps the arrow keys that point that way for
// 0.15 to 0.5 s, longer for a bigger change. The keys go through the keyboard's path, ramp
// included; a tap of a key still down from the last one lets it go and taps it again. Small
// errors are left alone: the ball's braking drag takes over once the keys are up.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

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

  // The route's wanted velocity of the ball at a position.
  using Route = std::function<engine::Vec3(const engine::Vec3& position)>;
  struct Ball {
    engine::Vec3 position, velocity;
    float push;  // acceleration while a key is held, m/s²
  };

  // One frame at `now` (unscaled seconds); `right` and `forward` are the rig's flattened
  // axes the keys steer along.
  void Frame(engine::InputModule& input, double now, const Ball& ball, const Route& route, const engine::Vec3& right,
             const engine::Vec3& forward);
  // Lets go of every key and forgets what was planned (the attempt is over, a new ball).
  void Release(engine::InputModule& input);

 private:
  struct Tap {
    double at = 0;
    double length = 0;
    int sideways = 0;  // -1 left, 0 none, 1 right
    int forward = 0;   // -1 back, 0 none, 1 forward
    engine::Vec3 push{0, 0, 0};  // the keys' direction in the world, times the push
  };
  struct HeldKey {
    int direction = 0;  // the key held on this axis, as a sign; 0 none
    double until = 0;
    engine::Vec3 push{0, 0, 0};
    double since = 0;  // for a key to be tapped again: when it was let go
  };

  Tap Decide(double now, const engine::Vec3& change, const engine::Vec3& right, const engine::Vec3& forward,
             float push);
  // The change of velocity still to come from the keys held and planned.
  engine::Vec3 Pending(double now) const;
  void Press(engine::InputModule& input, int axis, int direction, double until, const engine::Vec3& push);
  void LetGo(engine::InputModule& input, int axis);
  // Uniform in [0, 1), the same for a seed on every machine.
  double Random();

  std::uint64_t state_;
  double nextDecision_ = -1;
  std::deque<Tap> planned_;
  std::array<HeldKey, 2> held_{};   // sideways, forward
  std::array<HeldKey, 2> again_{};  // let go to be tapped again
  double now_ = 0;
};

}  // namespace app
