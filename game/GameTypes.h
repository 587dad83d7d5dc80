#pragma once
// Registers every game component with the engine's registry, and the game's asset loaders.

namespace engine {
class Engine;
}

namespace Game {

void RegisterGameTypes(engine::Engine& engine);

}  // namespace Game
