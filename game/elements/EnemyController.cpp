/*
 * Drives an enemy through three states: idle, chasing and stopped. SetEnemy turns the chase on,
 * and each physics step then adds forces towards the target or its last seen position. Entering
 * the tagged zone ends the chase and sets _stopped, without which a touch by the ball does
 * nothing. That touch awards the points and starts the shrinking tween, which finally deactivates
 * the object.
 */
#include "game/elements/EnemyController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/elements/EnemySystem.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/EasingFunction.h"
#include "game/level/PlayerController.h"

namespace Enemy {

namespace {

engine::Vec3 NormalizedOrZero(const engine::Vec3& v) {
  const float length = glm::length(v);
  // Very short vectors become zero, which avoids a division by zero when the enemy is at its aim
  // point.
  return length > 1e-5f ? v / length : engine::Vec3(0);
}

}  // namespace

// Looked up here as well as in SetEnemy, so that an enemy that was never armed still reacts
// to the zone.
void EnemyController::Awake() { FindParts(); }

void EnemyController::FindParts() {
  _rb = gameObject().GetComponent<engine::Rigidbody>();
  _renderer = gameObject().GetComponent<engine::Renderer>();
  _collider = gameObject().GetComponent<engine::Collider>();
}

void EnemyController::SetEnemy(engine::Transform& target) {
  Target = target;
  FindParts();
  _init = true;
  // Gives the chase a valid aim even if a wall blocks the very first step.
  _lastSeenPos = target.position();
  _timer = 1.8f;  // the first kick can come 0.2 s after arming
}

void EnemyController::StopEnemy() { _init = false; }

void EnemyController::SetTrigger() {
  // Without gravity the body no longer falls once its collider is off, and the drag slows what
  // motion is left.
  if (_rb) {
    _rb->useGravity = false;
    _rb->drag = 3;
  }
  if (_collider) _collider->SetEnabled(false);
}

void EnemyController::FixedUpdate() {
  if (_init) Chase();
}

void EnemyController::Chase() {
  if (!Target || !_rb) return;
  const engine::Vec3 p = Target->position();
  const engine::Vec3 e = transform().position();

  const bool visible = !engine::Physics::Linecast(p, e, HitMask);
  const engine::Vec3 aim = visible ? p : _lastSeenPos;

  // Half of the steps steer straight for the aim point, the other half along z only.
  const engine::Vec3 d = aim - e;
  // The integer range yields -1 or 0. For d = (3, y, 4), -1 gives the direction (0.6, 0, 0.8) and
  // 0 gives (0, 0, 1). Height is dropped, so the enemy is never pushed up or down.
  const float r = static_cast<float>(engine::Random::Range(-1, 1));
  const engine::Vec3 steering = NormalizedOrZero(engine::Vec3(-d.x * r, 0, d.z));

  // The timer also runs while the enemy moves, so after two seconds the first slow step gets the
  // kick. Resetting it keeps kicks at least that far apart.
  if (_timer >= WAIT_TIME_BEFORE_PUSH && _rb->speed() < _minMoveMagnitude) {
    _timer = 0;
    _rb->AddForce(steering * PushForce);
  } else {
    _timer += engine::Time::fixedDeltaTime();
  }
  // Applied on kick steps too. With the default MoveForce of 10 the strength varies from 8.5 to
  // 13.
  _rb->AddForce(steering * (MoveForce * engine::Random::Range(0.85f, 1.3f)));

  // Stored only while in view, so the memory freezes at the point where the target disappeared.
  if (visible) _lastSeenPos = p;
}

void EnemyController::OnTriggerEnter(engine::Collider& other) {
  if (!StopOnEnterTrigger || !other.gameObject().CompareTag("TriggerZone")) return;
  // The count goes up before this enemy is stopped and retagged, so listeners fired by the last
  // entry see it in its old state.
  if (auto& system = EnemySystem::Instance) system->RegisterEnemyInTrigger();
  _init = false;
  gameObject().SetTag("Gem");
  if (_rb) _rb->drag = 2;
  if (_renderer && MaterialOnTrigger) _renderer->SetMaterial(MaterialOnTrigger);
  _stopped = true;
}

void EnemyController::OnCollisionEnter(const engine::Collision& collision) {
  if (!StopOnEnterTrigger || !_stopped) return;
  const auto& ball = Player::PlayerController::Instance;
  // Only the current ball collects; other enemies and walls bumping into the gem are ignored.
  if (!ball || collision.gameObject.Get() != &ball->gameObject()) return;
  ball->OnReceivePoint.Invoke(3);
  Collect();
}

void EnemyController::Collect() {
  // As a trigger on a frozen body the gem no longer blocks the ball or drifts while it shrinks.
  if (_collider) _collider->isTrigger = true;
  if (_rb) _rb->constraints = engine::RigidbodyConstraints::FreezeAll;
  const engine::Vec3 s0 = transform().localScale();
  const auto ease = Math::EasingFunction::FunctionMap().at(Math::EaseType::ExponentialOut);
  // Real time: the enemy shrinks away also while the game is paused or slowed.
  Coroutine::CoroutineExtension::CreateCoroutine(
      *this, 10.0f / 3.0f,
      [this, s0, ease](float t) {
        transform().SetLocalScale(s0 + (engine::Vec3(0) - s0) * std::clamp(ease(t), 0.0f, 1.0f));
      },
      [this] { gameObject().SetActive(false); });
}

}  // namespace Enemy
