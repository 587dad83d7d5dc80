#pragma once
// Ends an --autopilot run that no longer gets anywhere: the ball held at one waypoint (a wait
// that is never met, a point it cannot reach) or no ball to steer at all (the menu), for
// kHeldSeconds of game time. It then gives the one line saying where the run is held: the
// waypoint, and what the ball waits for against what the wait wants ("Gate/Panel" y 1.00,
// wants 3.20), or, with no wait, the door or other solid thing between the ball and the
// waypoint.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class Autopilot;

class AutopilotWatchdog {
 public:
  // Far longer than any leg or wait of a level takes (the longest hold seen: about 70 s, a
  // ball working its way past a crate at 1/240 s frames).
  static constexpr double kHeldSeconds = 120;

  // After each frame: empty while the run moves on, else where it is held.
  std::string Check(const Autopilot& autopilot, engine::Engine& engine);

 private:
  std::string scene_;
  std::optional<std::size_t> waypoint_;  // none: no ball is steered
  double since_ = 0;
};

}  // namespace app
