#pragma once
// The three ways on from the ending area, for the scene's event lists: back to the menu,
// the same level again, or the next level.

#include "engine/core/Behaviour.h"

namespace Scenes::Levels {

class Level10EndTrigger : public engine::Behaviour {
 public:
  void OnExit();
  void OnRestart();
  void OnContinue();
};

}  // namespace Scenes::Levels
