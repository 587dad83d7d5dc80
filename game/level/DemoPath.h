#pragma once
// The level's authored demo route: the points the autopilot steers the ball through, in order,
// with the same axis input a player uses.
//
// A waypoint may also hold the ball a while: a `Waits` entry names its waypoint by index
// (`At`) and keeps the ball there, once it has come within `Radius`, until
//   - `Seconds` of game time have passed (default 0), and
//   - the object `Until` (a reference; none = no condition) has come within `Within` units
//     (default 0.25) of the world point `Reaches`: a platform arriving at a stop, a door
//     panel at its open height.
// With `Ride` set, the held point travels with `Until` (stand still on a moving platform).
// Examples: wait for a platform, ride it across, and stand on a button until the door is up:
//   "Waits": [{"At": 1, "Until": {"ref": "lift"}, "Reaches": [0, -0.25, 6]},
//             {"At": 2, "Until": {"ref": "lift"}, "Reaches": [0, -0.25, 14], "Ride": true},
//             {"At": 4, "Until": {"ref": "gatePanel"}, "Reaches": [0, 3.2, 20]}]

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Player {

struct DemoWait {
  std::int32_t At = 0;
  float Seconds = 0;
  engine::Ref<engine::Transform> Until;
  engine::Vec3 Reaches{0, 0, 0};
  float Within = 0.25f;
  bool Ride = false;

  static void Describe(engine::RecordFields<DemoWait>& f);
};

class DemoPath : public engine::Behaviour {
 public:
  std::vector<engine::Vec3> Waypoints;
  std::vector<DemoWait> Waits;
  // How close the ball must come to a point before it heads for the next one.
  float Radius = 0.9f;
  // Top speed along the route; the autopilot eases off the input above it.
  float Speed = 4.5f;

  // The wait at waypoint `index`, or null.
  const DemoWait* WaitAt(std::size_t index) const;
};

}  // namespace Player
