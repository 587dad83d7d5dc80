#pragma once
// The volume that rides on the ball in the gem rain: every gem it touches is a point, shown
// at once on the HUD, and the gem is gone.

#include "engine/core/Behaviour.h"

namespace Scenes::Levels {

class Level11GemCollector : public engine::Behaviour {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace Scenes::Levels
