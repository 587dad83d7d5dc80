#pragma once
// The ending level's switch from its world to the ending area: the world is shown until the
// ball passes the special teleporter; every arrival records the win, swaps the world for
// the ending scenery and starts the ending texts.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Scenes::Levels {

class Level10EndText;

class Level10EndingController : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> World;
  std::vector<engine::Ref<engine::GameObject>> Ending;
  engine::Ref<Level10EndText> EndText;

  void Start() override;

  void OnTeleported();
};

}  // namespace Scenes::Levels
