#pragma once
// One rider of a platform: the contact it boarded through and the parent it had before.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

namespace Elements::Platform {

struct CollisionData {
  engine::Collision Object;
  engine::Ref<engine::Transform> Parent;  // null: the scene root
};

}  // namespace Elements::Platform
