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

  // An object arrives through a teleporter at `arrival`: stand behind it and above, as the
  // follow rule would, facing the world's forward direction.
  void OnTeleported(const engine::Vec3& arrival);

  const engine::Vec3& targetPosition() const { return _targetPos; }
  float currentDistance() const { return _currentDistance; }
  float horizontalLook() const { return _horizontalLookSmooth; }

 private:
  // Behind the ball at b along f by the kept distance, in front of obstacles, within the band.
  engine::Vec3 FollowPoint(const engine::Vec3& b, const engine::Vec3& f) const;

  engine::Vec3 _targetPos{0, 0, 0};
  engine::Vec3 _currentVelocity{0, 0, 0};
  float _currentDistance = 0;
  float _horizontalLookSmooth = 0;
  float _currentHorizontalLookAngle = 0;
  engine::Ref<Player::PlayerController> _pc;
};

}  // namespace Camera
