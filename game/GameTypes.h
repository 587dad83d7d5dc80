#pragma once
// Registers every game component with the engine's registry, and the game's asset loaders.
// A new engine is a new run: the last run's process-wide state is cleared first (RunState.h).

namespace engine {
class Engine;
}

namespace Game {

void RegisterGameTypes(engine::Engine& engine);

}  // namespace Game
