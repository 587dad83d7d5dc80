#pragma once
// A rolling enemy that chases the ball by force every physics step: towards the ball while
// it can see it, towards where it last saw it when a wall is in between, with a kick when it
// is stuck. Herded into the zone tagged "TriggerZone" it stops, turns into a 3-point gem and
// shrinks away when the ball touches it. The game manager arms it (SetEnemy), halts it when
// the ball dies (StopEnemy) and lets it float without collider after a win (SetTrigger).

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Enemy {

class EnemyController : public engine::Behaviour {
 public:
  static constexpr float WAIT_TIME_BEFORE_PUSH = 2.0f;

  engine::Ref<engine::Transform> Target;
  float MoveForce = 10;
  float PushForce = 40;
  bool StopOnEnterTrigger = true;
  std::uint32_t HitMask = 1;  // layers that block the line of sight
  std::shared_ptr<engine::Material> MaterialOnTrigger;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void SetEnemy(engine::Transform& target);
  void StopEnemy();
  void SetTrigger();

  bool isChasing() const { return _init; }
  bool isStopped() const { return _stopped; }
  const engine::Vec3& lastSeenPosition() const { return _lastSeenPos; }
  float pushTimer() const { return _timer; }

 private:
  void FindParts();
  void Chase();
  void Collect();

  float _timer = 0;
  float _minMoveMagnitude = 0.5f;
  bool _stopped = false;
  bool _init = false;
  engine::Vec3 _lastSeenPos{0, 0, 0};
  engine::Ref<engine::Rigidbody> _rb;
  engine::Ref<engine::Renderer> _renderer;
  engine::Ref<engine::Collider> _collider;
};

}  // namespace Enemy
