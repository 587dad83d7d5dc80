#pragma once
// The ending level's special teleporter: whatever enters it is set down upright and at rest
// on the arrival point in the ending area, and the ending controller hears of every arrival.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Scenes::Levels {

class Level10EndingController;

class Level10Teleport : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> Destination;
  engine::Ref<Level10EndingController> EndingController;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Scenes::Levels
