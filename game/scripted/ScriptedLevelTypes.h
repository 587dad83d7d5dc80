#pragma once
// Registers the behaviours of the scripted levels (the ending sequence, the gem rain, the
// teleporter grid) and the minimap, with their authored fields and callable methods.

namespace engine {
class Registry;
}

namespace Game {

void RegisterScriptedLevelTypes(engine::Registry& registry);

}  // namespace Game
