#pragma once
// The level camera rig: each physics step it works out where to stand behind the ball, within
// the allowed distance and height and in front of obstacles; each frame, after all other frame
// work, it glides there and looks at the ball, shifted sideways by the player's steering.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Player {
class PlayerController;
}

namespace Camera {

class CameraController : public engine::Behaviour {
 public:
  static inline engine::Ref<CameraController> Instance;

  engine::Ref<engine::Transform> Target;
  engine::Vec2 Distance{2, 4};
  engine::Vec2 YOffset{2, 4};
  float SmoothTime = 0.3f;
  float CollisionRadius = 0.2f;
  std::uint32_t CollisionMask = 1;
  float MinLookUpAngle = 0.5f;
  float HorizontalLookSmoothTime = 0.76f;
  float HorizontalLookAngle = 1;

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  // An object arrived through this teleporter: stand below it by the kept distance.
  void OnTeleported(engine::Transform& teleport);

  const engine::Vec3& targetPosition() const { return _targetPos; }
  float currentDistance() const { return _currentDistance; }
  float horizontalLook() const { return _horizontalLookSmooth; }

 private:
  engine::Vec3 _targetPos{0, 0, 0};
  engine::Vec3 _currentVelocity{0, 0, 0};
  float _currentDistance = 0;
  float _horizontalLookSmooth = 0;
  float _currentHorizontalLookAngle = 0;
  engine::Ref<Player::PlayerController> _pc;
};

}  // namespace Camera
