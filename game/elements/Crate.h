#pragma once
// A loose box that answers every contact with a random impact sound, as loud as the hit is
// hard (full volume from a relative speed of 10), and an extra impulse along the hit.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}

namespace Audio {
class SoundController;
}

namespace Objects {

class Crate : public engine::Behaviour {
 public:
  float ForceMultiplier = 2.0f;

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // The loudness of a hit at this relative speed: |v| × 0.1 within 0 … 1.
  static float ImpactVolume(float relativeSpeed);

 private:
  engine::Ref<Audio::SoundController> _soundController;
  engine::Ref<engine::Rigidbody> _rb;
};

}  // namespace Objects
