#pragma once
// A ball skin: an asset of the resource folder "PlayerSkins", named by its index with at least
// two digits ("00", "01", …). Files are JSON: {"Material": "materials/skins/Sky.mat",
// "Name": "Sky", "Description": "…", "Cost": 50, "BackgroundColor": "#63ACE5"}.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Codec.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class Material;
}  // namespace engine

namespace Player {

struct PlayerSkin {
  std::shared_ptr<engine::Material> Material;
  std::string Name;
  std::string Description;
  std::int32_t Cost = 0;
  // The light blue of the menu's panels.
  engine::Color BackgroundColor = engine::Color::FromBytes(173, 203, 227, 255);

  static void Describe(engine::RecordFields<PlayerSkin>& f);
};

// Loads ".skin" files through the engine's resources.
void RegisterPlayerSkinLoader(engine::Engine& engine);

}  // namespace Player
