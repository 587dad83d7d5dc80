#pragma once
// What a contact event tells each side: the other collider, its body and object, the
// relative velocity before the step and the contact points.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};   // points from the other collider towards this one
  float separation = 0;   // negative while the shapes overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

struct Collision {
  Ref<Collider> collider;     // the other collider
  Ref<Rigidbody> rigidbody;   // its body, or null when it is static
  Ref<GameObject> gameObject; // the other collider's object
  Ref<Transform> transform;   // its body's transform, else its own
  // Velocity of the other body minus the velocity of this one, both from before the step.
  Vec3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> contacts;  // empty on exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
