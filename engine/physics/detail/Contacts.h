#pragma once
// Touching collider pairs and the contact events made from them. Internal to the physics module.

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

// A pair of colliders as touching after a step, or an event about one.
struct PairKey {
  std::uint32_t a = 0, b = 0;  // a < b
  auto operator<=>(const PairKey&) const = default;
};

struct ContactData {
  Vec3 point, normalOnA;  // normal points from b towards a
  float separation;
};

// One touching point of a manifold, in the order the manifolds listed it.
struct TouchPoint {
  PairKey key;
  std::uint32_t order = 0;
  ContactData data;
  bool operator<(const TouchPoint& o) const { return key != o.key ? key < o.key : order < o.order; }
};

struct ContactEvent {
  bool enter = true;
  bool trigger = false;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
  std::vector<ContactData> contacts;
};

struct Touch {
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  bool trigger = false;
};

}  // namespace engine::detail
