#pragma once
// A trigger volume that fires its event list whenever anything enters it. What entered, how
// often and whether the pickup goes away are up to the listeners wired to the list.

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace Prefabs::Elements::Pickup {

class Pickup : public engine::Behaviour {
 public:
  engine::EventList<> OnPickupEvent;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Prefabs::Elements::Pickup
