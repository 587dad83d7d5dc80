#pragma once
// Registers the menu's components with their scene-file fields.

namespace engine {
class Registry;
}

namespace Game {

void RegisterMenuTypes(engine::Registry& registry);

}  // namespace Game
