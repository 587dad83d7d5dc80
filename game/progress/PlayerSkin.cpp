/*
 * Lets the engine's resources turn a ".skin" JSON file into a shared PlayerSkin. The loader fills
 * the skin through the field list in Describe and checks it afterwards, so a negative price or an
 * absent material is reported while the asset loads, not when the skin is used.
 */
#include "game/progress/PlayerSkin.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/ReadContext.h"
#include "engine/render/Material.h"

namespace Player {

void PlayerSkin::Describe(engine::RecordFields<PlayerSkin>& f) {
  f.Field("Material", &PlayerSkin::Material);
  f.Field("Name", &PlayerSkin::Name);
  f.Field("Description", &PlayerSkin::Description);
  f.Field("Cost", &PlayerSkin::Cost);
  f.Field("BackgroundColor", &PlayerSkin::BackgroundColor);
}

void RegisterPlayerSkinLoader(engine::Engine& engine) {
  engine::Resources& resources = engine.resources();
  // The lambda can hold resources by reference because it is registered with that same object.
  resources.RegisterLoader<PlayerSkin>(
      {".skin"}, [&resources](const std::filesystem::path& file, const std::string& assetPath) {
        engine::ReadContext context;
        context.file = assetPath;
        context.resources = &resources;
        auto skin = std::make_shared<PlayerSkin>();
        engine::Codec<PlayerSkin>::Read(engine::ReadJsonFile(file, assetPath), *skin, context);
        // A price below 0 would pay the buyer, or empty a full balance as it wraps.
        if (skin->Cost < 0) throw engine::ContentError(assetPath, "", "Cost", "a skin cannot cost less than 0 points");
        if (!skin->Material) context.Fail("a skin needs a Material");
        return skin;
      });
}

}  // namespace Player
