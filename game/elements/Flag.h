#pragma once
// The goal: anything entering the flag's trigger volume raises the current ball's win
// event. Which objects can reach the volume is up to the scene's layers; the game manager
// acts on the first win of an attempt only, so a second entry changes nothing.

#include "engine/core/Behaviour.h"

namespace Objects {

class Flag : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Objects
