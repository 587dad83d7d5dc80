/*
 * Joins a collider to the physics world and takes it out again as the component's lifecycle
 * callbacks arrive. Removal uses the world recorded in state_, so it does nothing for a collider
 * that has none.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
  if (state_->world) state_->world->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (detail::PhysicsWorld* w = detail::PhysicsWorld::Find()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (state_->world) state_->world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (state_->world) state_->world->RemoveCollider(*this);
}

Bounds Collider::bounds() const {
  // A mesh's ShapeDesc carries no geometry, so its vertices are passed separately.
  const auto* mesh = dynamic_cast<const MeshCollider*>(this);
  return detail::ShapeBounds(Shape(), transform(), mesh ? &mesh->vertices : nullptr);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Outside a world the hierarchy is searched instead.
  if (state_->world) return state_->body;
  return gameObject().GetComponentInParent<Rigidbody>();
}

}  // namespace engine
