// Scene and prefab files of any content, built against the game's own types and assets (the
// prefabs, materials and meshes they name): objects, or one ContentError.

#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/SceneBuilder.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace {

// One engine serves the whole process: the static is built on the first input and reused by later
// ones, so the types and loaders are registered once and loaded assets can be shared between
// inputs.
engine::Engine& TheEngine() {
  static std::unique_ptr<engine::Engine> engine = [] {
    engine::EngineOptions o;
    o.assets = FERROLUNE_SOURCE_ASSETS;
    o.headless = true;
    o.fixedDeltaTime = 1.0f / 60.0f;
    auto e = std::make_unique<engine::Engine>(o);
    engine::RegisterPhysicsTypes(e->registry());
    engine::RegisterRenderTypes(e->registry());
    engine::RegisterRenderLoaders(e->resources());
    engine::RegisterUiTypes(e->registry());
    engine::RegisterAudioTypes(e->registry());
    engine::RegisterAudioLoaders(e->resources());
    Game::RegisterGameTypes(*e);
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& engine = TheEngine();
  engine::SceneBuilder builder(engine.registry(), engine.resources(), engine.project());
  try {
    // The input has no terminating zero, so the string takes the explicit size and keeps zero
    // bytes inside it.
    const engine::Json doc = engine::ParseJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scene");
    std::vector<std::string> prefabs;
    engine::SceneBuilder::CollectPrefabPaths(doc, prefabs);
    // The built objects are dropped straight away, never adopted by the world, so they do not pile
    // up from one input to the next.
    builder.BuildScene(doc, "fuzz.scene");
  } catch (const engine::ContentError&) {
  }
  // An exception other than ContentError is not caught and ends the run.
  return 0;
}
