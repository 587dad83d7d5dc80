#include "game/GameTypes.h"

#include "engine/core/Engine.h"

namespace Game {

void RegisterGameTypes(engine::Engine& engine) {
  [[maybe_unused]] engine::Registry& r = engine.registry();
}

}  // namespace Game
