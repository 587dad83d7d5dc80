#pragma once
// Ends an --autopilot run that no longer gets anywhere: the ball held at one waypoint (a wait
// that is never met, a point it cannot reach) or no ball to steer at all (the menu), for
// kHeldSeconds of game time. It then gives the one line saying where the run is held.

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
