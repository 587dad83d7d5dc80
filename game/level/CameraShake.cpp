/*
 * Turns one stored trauma value into a small random pose each frame. The static Shake reaches the
 * shaker that last ran Awake, raises its trauma and sets how fast it drains. Update then writes
 * the local position and rotation from the current trauma before lowering it for the next frame.
 */
#include "game/level/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/foundation/AccessibilityPrefs.h"

namespace Camera {

void CameraShake::Shake(float frequency, float recoverySpeed) {
  CameraShake* shaker = _instance.Get();
  if (!shaker || Accessibility::ReducedMotion()) return;
  shaker->_trauma = std::clamp(shaker->_trauma + frequency, 0.0f, 1.0f);
  shaker->_recoverySpeed = recoverySpeed;
}

void CameraShake::Awake() {
  _instance = this;
  _seed = engine::Random::Range(0.0f, 1.0f);
}

void CameraShake::Update() {
  // With the default exponent 2, trauma 0.5 gives strength 0.25; at 0 the pose is still written,
  // as zero.
  const float strength = std::pow(_trauma, TraumaExponent);
  const float tau = static_cast<float>(engine::Time::time()) * Frequency;
  // At rest the noise would be scaled away: it is worked out only while the camera shakes.
  float n[6] = {};
  if (strength != 0)
    for (int k = 0; k < 6; ++k) n[k] = 2.0f * engine::math::PerlinNoise(_seed + static_cast<float>(k), tau) - 1.0f;

  transform().SetLocalPosition(engine::Vec3(MaxPosShake.x * n[0], MaxPosShake.y * n[1], MaxPosShake.z * n[2]) * strength);
  transform().SetLocalRotation(
      engine::math::Euler(engine::Vec3(MaxRotShake.x * n[3], MaxRotShake.y * n[4], MaxRotShake.z * n[5]) * strength));

  _trauma = std::clamp(_trauma - _recoverySpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
}

}  // namespace Camera
