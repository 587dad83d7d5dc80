#pragma once
// Base of every collider. A collider belongs to the nearest rigid body on its object or
// above it; without one it is static. Disabling it or deactivating its object takes it out
// of the physics world.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderState;
class PhysicsWorld;
}  // namespace detail

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  PhysicMaterial material;

  // World-space axis-aligned box around the shape, transform scale included.
  Bounds bounds() const;
  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // The shape's description; subclasses fill it from their fields.
  virtual ShapeDesc Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::PhysicsWorld;
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
