#pragma once
// The lists a fixed step fills, kept from step to step for their capacity, so that a steady
// step allocates nothing. Each phase clears what it fills. Internal to the physics module.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/Contacts.h"

class btCollisionObject;

namespace engine {
class GameObject;
}

namespace engine::detail {

struct StepArena {
  // Moves and syncing in.
  std::vector<Rigidbody*> depthOrder;  // the bodies, parents first, as the last sync found them
  std::vector<const GameObject*> movers;  // objects of kinematic bodies about to move
  std::vector<Rigidbody*> riders, moved, written;
  std::vector<Collider*> colliders;
  std::vector<const btCollisionObject*> movedKinematic, wakeSorted;
  // Contacts and events.
  std::vector<TouchPoint> points;
  std::vector<PairKey> touchingNow;
  std::vector<ContactEvent> events;
  std::vector<std::vector<ContactData>> spareContacts;  // the point lists of delivered events
  std::vector<Ref<Behaviour>> receivers;
  Collision collision;
};

}  // namespace engine::detail
