#pragma once
// The scene's light surroundings: ambient light, fog and the gradient sky. RenderSettings
// holds the values in use: an enabled Environment of an active object overrides them while
// it is enabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

struct EnvironmentSettings {
  Color ambientLight{0.42f, 0.45f, 0.52f, 1};
  bool fog = true;
  Color fogColor{0.86f, 0.85f, 0.93f, 1};
  float fogDensity = 0.008f;  // exponential squared
  Color skyTopColor{0.55f, 0.70f, 0.95f, 1};
  Color skyHorizonColor{0.98f, 0.86f, 0.88f, 1};
  Color skyBottomColor{0.86f, 0.85f, 0.93f, 1};
  float skyExponent = 0.6f;
};

class RenderSettings {
 public:
  static EnvironmentSettings& defaults();  // used when no Environment is active
  // The values for this frame: the first active Environment, else the defaults.
  static EnvironmentSettings Current();
};

class Environment : public Behaviour {
 public:
  EnvironmentSettings settings;
};

}  // namespace engine
