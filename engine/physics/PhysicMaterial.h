#pragma once
// Surface properties of a collider. Two touching colliders use the average of each value.

#include "engine/core/Codec.h"

namespace engine {

struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0;

  static void Describe(RecordFields<PhysicMaterial>& f) {
    f.Field("friction", &PhysicMaterial::friction).Field("bounciness", &PhysicMaterial::bounciness);
  }
};

}  // namespace engine
