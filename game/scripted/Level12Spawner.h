#pragma once
// The teleporter grid: when the level starts, GridSizeY rows of GridSizeX pads are laid out
// SpaceBetween apart from the world origin along +x and +z, each in a random colour and
// linked one way to a random other pad of the grid. A grid of fewer than two pads stays
// unlinked.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/elements/Teleporter.h"

namespace Scenes::Levels {

class Level12Spawner : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Prefab> TeleporterPrefab;
  // [row][column]: GridSizeY rows along world z, GridSizeX columns along world x.
  std::vector<std::vector<engine::Ref<Elements::Teleporter::Teleporter>>> Teleporters;
  // Pads along each side: far above the level's, small enough to build at once.
  static constexpr std::int32_t kMaxGridSide = 64;
  std::int32_t GridSizeX = 10;
  std::int32_t GridSizeY = 10;
  float SpaceBetween = 2.5f;

  // The shader property "_Color".
  static int Color();

  void Start() override;

 private:
  void CreatePad(std::int32_t row, std::int32_t column, engine::Transform& holder);
  void LinkPads();
};

}  // namespace Scenes::Levels
