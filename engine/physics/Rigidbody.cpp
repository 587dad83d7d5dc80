/*
 * Connects the rigid body component to its Bullet body. While in a world, velocity and pose are
 * read from Bullet; outside one, from the component's own fields or the transform. Forces, torques
 * and moves are only gathered here, for the physics world to carry out at its next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

Rigidbody::~Rigidbody() {
  // The flag is true here, as in OnDisable when the object is being destroyed; a plain disable
  // passes false.
  if (state_->world) state_->world->RemoveBody(*this, true);
}

void Rigidbody::OnEnable() {
  if (detail::PhysicsWorld* w = detail::PhysicsWorld::Find()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (state_->world) state_->world->RemoveBody(*this, gameObject().IsDestroying());
}

Vec3 Rigidbody::velocity() const {
  return state_->world ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  // Stored in every case, so a body outside a world, or a kinematic one, still remembers the
  // request.
  velocity_ = v;
  if (!state_->world || isKinematic) return;
  // Bullet's linear factor scales each axis, so an axis with factor 0 gets no velocity.
  state_->body->setLinearVelocity(ToBt(v) * state_->body->getLinearFactor());
  // Setting zero does not wake a sleeping body.
  if (v != Vec3(0)) state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return state_->world ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (!state_->world || isKinematic) return;
  state_->body->setAngularVelocity(ToBt(w) * state_->body->getAngularFactor());
  if (w != Vec3(0)) state_->body->activate(true);
}

Vec3 Rigidbody::position() const {
  return state_->world ? FromBt(state_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  return state_->world ? FromBt(state_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  pushed_ = true;
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Turned into a velocity change at once: 10 over a fixed step of 0.02 s adds 0.2. Mass plays
    // no part.
    case ForceMode::Acceleration: velocityChange_ += force * Time::fixedDeltaTime(); break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: velocityChange_ += force; break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  pushed_ = true;
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: angularVelocityChange_ += torque * Time::fixedDeltaTime(); break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  // The arm runs from the body's position in the physics world, which can lag behind a transform
  // moved by code.
  const Vec3 arm = worldPoint - position();
  AddForce(force, mode);
  switch (mode) {
    case ForceMode::Force: torque_ += glm::cross(arm, force); break;
    // torque_ expects force times distance, so an acceleration is first multiplied by mass. With
    // mass 2, arm (1,0,0) and acceleration (0,3,0), the torque is (0,0,6).
    case ForceMode::Acceleration: torque_ += glm::cross(arm, force * mass); break;
    case ForceMode::Impulse: angularImpulse_ += glm::cross(arm, force); break;
    // Likewise, a velocity change times mass is an impulse.
    case ForceMode::VelocityChange: angularImpulse_ += glm::cross(arm, force * mass); break;
  }
}

// A later call before the step replaces the earlier target; targets do not add up.
void Rigidbody::MovePosition(const Vec3& p) { movePosition_ = p; }
void Rigidbody::MoveRotation(const Quat& q) { moveRotation_ = glm::normalize(q); }

void Rigidbody::Sleep() {
  if (!state_->world) return;
  // The forced variant sets the state even where Bullet's ordinary setter would refuse, as with
  // deactivation disabled.
  state_->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_->world) state_->world->WakeUp(*this);
}

bool Rigidbody::IsSleeping() const {
  // A body outside a world never counts as sleeping.
  return state_->world && state_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
