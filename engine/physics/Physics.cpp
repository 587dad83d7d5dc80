/*
 * Static front to the physics world: each call looks the world up afresh and forwards to it.
 * Without a world, queries report no hit or an empty list and the setters do nothing. The
 * overloads differ mainly in argument order and in whether hit details are wanted.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

namespace {
// Reported by gravity() while there is no world to ask.
constexpr Vec3 kDefaultGravity{0, -9.81f, 0};
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
  detail::PhysicsWorld* w = detail::PhysicsWorld::Find();
  return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  detail::PhysicsWorld* w = detail::PhysicsWorld::Find();
  // The null pointer asks for a yes or no answer without hit details.
  return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, std::uint32_t layerMask, RaycastHit& hit,
                       QueryTriggerInteraction triggers) {
  // The direction is not normalised; the segment's length goes in separately as the reach. From
  // (0,0,0) to (3,0,4) the cast may travel at most 5.
  return Raycast(start, end - start, glm::length(end - start), layerMask, hit, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Raycast(start, end - start, glm::length(end - start), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  detail::PhysicsWorld* w = detail::PhysicsWorld::Find();
  if (!w) return {};
  return w->OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::SyncTransforms() {
  if (detail::PhysicsWorld* w = detail::PhysicsWorld::Find()) w->SyncIn(0);
}

Vec3 Physics::gravity() {
  detail::PhysicsWorld* w = detail::PhysicsWorld::Find();
  return w ? w->gravity() : kDefaultGravity;
}

void Physics::SetGravity(const Vec3& g) {
  // Without a world the value is not kept, and gravity() goes on giving the default.
  if (detail::PhysicsWorld* w = detail::PhysicsWorld::Find()) w->SetGravity(g);
}

Transform* RaycastHit::transform() const {
  // The collider reference can be empty, as in a hit that was never filled in. A collider with a
  // body yields the body's transform, which may belong to a parent object.
  Collider* c = collider.Get();
  if (!c) return nullptr;
  if (Rigidbody* rb = c->attachedRigidbody()) return &rb->transform();
  return &c->transform();
}

}  // namespace engine
