#pragma once
// The directional light: colour, intensity and shadows. The renderer uses the first enabled
// directional light of an active object (the brightest when there are several).

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.6f;
  // The light shines along its transform's forward.
  Vec3 direction() const;
};

}  // namespace engine
