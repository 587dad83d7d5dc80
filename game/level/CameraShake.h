#pragma once
// Trembles the camera after hard impacts: trauma in 0 … 1 rises with Shake, decays over game
// time, and every frame offsets and tilts this object by smooth noise scaled by a power of it.
// It owns its object's local pose, so it sits on a child of the object the follow camera moves.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Camera {

class CameraShake : public engine::Behaviour {
 public:
  engine::Vec3 MaxPosShake{0.1f, 0.1f, 0.1f};
  engine::Vec3 MaxRotShake{15, 15, 15};
  float Frequency = 5.0f;
  float TraumaExponent = 2.0f;

  // Adds trauma (clamped to 0 … 1) and replaces the decay rate. Without a shaker in the
  // scene, or with reduced motion on, it does nothing.
  static void Shake(float frequency, float recoverySpeed);
  // Forgets the last run's shaker.
  static void ResetRunState() { _instance = {}; }

  void Awake() override;
  void Update() override;

  float trauma() const { return _trauma; }

 private:
  static inline engine::Ref<CameraShake> _instance;

  float _trauma = 0;
  float _seed = 0;
  float _recoverySpeed = 0;
};

}  // namespace Camera
