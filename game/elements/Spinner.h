#pragma once
// Turns its object slowly about its own up axis and bobs it up and down, on game time: the
// idle motion of a gem waiting to be collected.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Objects {

class Spinner : public engine::Behaviour {
 public:
  float DegreesPerSecond = 90;
  float BobHeight = 0.08f;  // metres above and below the rest position
  float BobPeriod = 2.0f;   // seconds per bob

  void Start() override;
  void Update() override;

 private:
  engine::Vec3 _restPosition{0, 0, 0};
  float _phase = 0;
  // One frame's turn, kept while the frame time and the speed stay the same.
  engine::Quat _turn{1, 0, 0, 0};
  float _turnDt = 0, _turnDegrees = 0;
};

}  // namespace Objects
