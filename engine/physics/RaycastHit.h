#pragma once
// The nearest hit of a ray or line cast.

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Ref<Collider> collider;

  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  Transform* transform() const;
};

}  // namespace engine
