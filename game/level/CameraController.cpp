/*
 * Moves the camera in two stages: FixedUpdate chooses _targetPos through FollowPoint, and
 * LateUpdate eases the transform towards it and turns it to Target. OnTeleported skips the easing.
 * Target must be set, and the player must exist when Awake runs, because the updates use both
 * directly.
 */
#include "game/level/CameraController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/level/PlayerController.h"

namespace Camera {

void CameraController::Awake() {
  Instance = this;
  _pc = Player::PlayerController::Instance;
}

void CameraController::FixedUpdate() {
  const engine::Vec3 b = Target->position();
  const engine::Vec3 c = transform().position();
  const engine::Vec3 f = transform().forward();
  const float d = glm::length(b - c);
  if (d > 15) {
    // The ball jumped far: catch up at once.
    _targetPos = b - f * _currentDistance;
    transform().SetPosition(_targetPos);
    return;
  }
  // With the default range of 2 to 4, a ball 6 away gives a follow distance of 4.
  _currentDistance = std::clamp(d, Distance.x, Distance.y);
  _targetPos = FollowPoint(b, f);
}

engine::Vec3 CameraController::FollowPoint(const engine::Vec3& b, const engine::Vec3& f) const {
  const engine::Vec3 desired = b - f * _currentDistance;
  engine::RaycastHit hit;
  // An obstacle between ball and camera moves the point to the near side of the surface,
  // CollisionRadius off it along the normal.
  const engine::Vec3 p =
      engine::Physics::Linecast(b, desired, CollisionMask, hit) ? hit.point + hit.normal * CollisionRadius : desired;
  // The height band is relative to the ball and applied last: with the default offsets, a ball at
  // height 1 keeps the point between 3 and 5.
  return engine::Vec3(p.x, std::clamp(p.y, b.y + YOffset.x, b.y + YOffset.y), p.z);
}

void CameraController::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  _horizontalLookSmooth = engine::math::SmoothDamp(_horizontalLookSmooth, _pc->Input.x * HorizontalLookAngle,
                                                   _currentHorizontalLookAngle, HorizontalLookSmoothTime, dt);
  const engine::Vec3 position = engine::math::SmoothDamp(transform().position(), _targetPos, _currentVelocity, SmoothTime, dt);
  transform().SetPosition(position);
  const engine::Vec3 look = (Target->position() - position) + engine::math::Up * MinLookUpAngle +
                            transform().right() * _horizontalLookSmooth;
  // A look vector of almost no length has no direction, so the old rotation stays.
  if (glm::length(look) > 1e-6f) transform().SetRotation(engine::math::LookRotation(look, engine::math::Up));
}

void CameraController::OnTeleported(const engine::Vec3& arrival) {
  // Unrotated, where the follow rule puts it for the arrival (behind it and above), and at rest
  // there rather than gliding on with the speed it had.
  transform().SetRotation(engine::Quat(1, 0, 0, 0));
  // The distance is 0 until the first physics step, and the clamp lifts it into range.
  _currentDistance = std::clamp(_currentDistance, Distance.x, Distance.y);
  _targetPos = FollowPoint(arrival, transform().forward());
  _currentVelocity = engine::Vec3(0);
  transform().SetPosition(_targetPos);
}

}  // namespace Camera
