#pragma once
// The level's authored demo route: the points the autopilot steers the ball through, in order,
// with the same axis input a player uses.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Player {

class DemoPath : public engine::Behaviour {
 public:
  std::vector<engine::Vec3> Waypoints;
  // How close the ball must come to a point before it heads for the next one.
  float Radius = 0.9f;
  // Top speed along the route; the autopilot eases off the input above it.
  float Speed = 4.5f;
};

}  // namespace Player
