/*
 * Reads the direction from the transform at each call, storing none.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace engine {

Vec3 Light::direction() const { return transform().forward(); }

}  // namespace engine
