#pragma once
// Feeds the ball's world position into the grass material every frame, so that the grass
// shader bends the blades around the ball. The material is shared by all foliage of the
// level, so one write moves the bending centre of every grass mesh.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/foundation/CoroutineController.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace World {

class InteractiveFoliage : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> Grass;

  // Starts following `player`: an endless tween on game time writes "_playerPos" once per
  // frame for as long as this object is active. Each call starts another such tween.
  void ActivatePhysics(engine::Transform& player);

 private:
  void WritePlayerPosition();

  engine::Ref<engine::Transform> _playerTransform;
  Coroutine::CoroutineController::Ptr _coroutine;
};

}  // namespace World
