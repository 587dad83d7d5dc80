/*
 * Turns each contact into a sound and a push, both from one relative velocity: its length sets the
 * volume, the vector itself the impulse. Awake must have cached the sound player and the body
 * first; a missing body leaves the sound only.
 */
#include "game/elements/Crate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/SoundController.h"

namespace Objects {

void Crate::Awake() {
  _soundController = gameObject().GetComponent<Audio::SoundController>();
  _rb = gameObject().GetComponent<engine::Rigidbody>();
}

// A speed of 4 gives 0.4; 10 and above give 1.
float Crate::ImpactVolume(float relativeSpeed) { return std::clamp(relativeSpeed * 0.1f, 0.0f, 1.0f); }

void Crate::OnCollisionEnter(const engine::Collision& collision) {
  // A crate without a sound player stays inert.
  if (!_soundController) return;
  const engine::Vec3 v = collision.relativeVelocity;
  const auto& sounds = _soundController->Sounds;
  // An empty list plays nothing; the impulse still applies.
  if (!sounds.empty()) {
    // The integer range excludes its upper end, so the list size is a valid bound.
    const int index = engine::Random::Range(0, static_cast<int>(sounds.size()));
    _soundController->Play(sounds[static_cast<std::size_t>(index)], ImpactVolume(glm::length(v)));
  }
  if (!_rb) return;
  const engine::Vec3 impulse = v * ForceMultiplier;
  // The first contact point lets an off-centre hit also turn the crate; without contacts the push
  // goes through the body as a whole.
  if (collision.contactCount() > 0) {
    _rb->AddForceAtPosition(impulse, collision.GetContact(0).point, engine::ForceMode::Impulse);
  } else {
    _rb->AddForce(impulse, engine::ForceMode::Impulse);
  }
}

}  // namespace Objects
