/*
 * Start records the rest position and a phase taken from the world position; Update then applies a
 * turn and a bob each frame. The turn accumulates, while the bob is computed from the rest
 * position and so cannot drift.
 */
#include "game/elements/Spinner.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Objects {

void Spinner::Start() {
  _restPosition = transform().localPosition();
  // Neighbouring gems bob out of step.
  const engine::Vec3 p = transform().position();
  _phase = std::fmod(p.x * 0.37f + p.z * 0.61f, 1.0f);
}

void Spinner::Update() {
  const float dt = engine::Time::deltaTime();
  // A paused game leaves both motions where they are.
  if (dt <= 0) return;
  if (dt != _turnDt || DegreesPerSecond != _turnDegrees) {
    // At 90 degrees per second, a frame of 0.02 seconds turns 1.8 degrees.
    _turn = glm::angleAxis(glm::radians(DegreesPerSecond * dt), engine::Vec3(0, 1, 0));
    _turnDt = dt;
    _turnDegrees = DegreesPerSecond;
  }
  transform().SetLocalRotation(transform().localRotation() * _turn);
  // A period of zero switches the bob off and avoids dividing by it.
  if (BobPeriod > 0) {
    // Keeping only the fraction stops the phase from growing; 0.25 is the top of the bob.
    _phase = std::fmod(_phase + dt / BobPeriod, 1.0f);
    const float offset = BobHeight * std::sin(_phase * 2 * std::numbers::pi_v<float>);
    transform().SetLocalPosition(_restPosition + engine::Vec3(0, offset, 0));
  }
}

}  // namespace Objects
