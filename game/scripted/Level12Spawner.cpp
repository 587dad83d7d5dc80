/*
 * Builds the grid in two passes over the shared Teleporters table: CreatePad instantiates, checks,
 * colours and stores each pad, and LinkPads then draws the destinations. The passes cannot be
 * merged, because a link may point to any cell and the later cells are still empty while the pads
 * are being made.
 */
#include "game/scripted/Level12Spawner.h"

#include "engine/core/FieldChecks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/elements/TeleporterMarks.h"

namespace Scenes::Levels {

using Elements::Teleporter::Teleporter;

int Level12Spawner::Color() {
  static const int id = engine::Shader::PropertyToID("_Color");
  return id;
}

void Level12Spawner::Start() {
  if (!TeleporterPrefab) engine::FailField(*this, "TeleporterPrefab", "null: this needs an asset");
  engine::Transform& holder = engine::CreateGameObject("Teleporters").transform();
  // Negative sizes count as zero, since a cast of -1 to size_t would ask for a huge table; the
  // loops below do not run for them either.
  Teleporters.assign(static_cast<std::size_t>(std::max(GridSizeY, 0)),
                     std::vector<engine::Ref<Teleporter>>(static_cast<std::size_t>(std::max(GridSizeX, 0))));
  for (std::int32_t r = 0; r < GridSizeY; ++r)
    for (std::int32_t c = 0; c < GridSizeX; ++c) CreatePad(r, c, holder);
  LinkPads();
}

void Level12Spawner::CreatePad(std::int32_t row, std::int32_t column, engine::Transform& holder) {
  // At the default spacing of 2.5, row 3 and column 2 give x = 5 and z = 7.5.
  const engine::Vec3 position(static_cast<float>(column) * SpaceBetween, 0, static_cast<float>(row) * SpaceBetween);
  engine::GameObject& pad = engine::Instantiate(*TeleporterPrefab, position, engine::Quat(1, 0, 0, 0), &holder);

  auto* teleporter = pad.GetComponentInChildren<Teleporter>(true);
  if (!teleporter)
    engine::FailField(*this, "TeleporterPrefab", TeleporterPrefab->path + " is not a pad of the grid: it has no Teleporter");
  teleporter->DistanceOnSpawn = 3;
  Teleporters[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = teleporter;

  // Index 1 exists only from two children on, so the count is tested before GetChild.
  engine::Renderer* face = pad.transform().childCount() > 1 ? pad.transform().GetChild(1)->gameObject().GetComponent<engine::Renderer>() : nullptr;
  if (!face)
    engine::FailField(*this, "TeleporterPrefab",
                      TeleporterPrefab->path + " is not a pad of the grid: its second child has no renderer to colour");
  // Each declarator is complete before the next begins, so the draws come in the order red, green,
  // blue.
  const float red = engine::Random::value(), green = engine::Random::value(), blue = engine::Random::value();
  const engine::Color color{red, green, blue, 1};
  face->material()->SetColor(Color(), color);
  // The colour's hue also shows as a shape, for eyes that do not tell the colours apart.
  Elements::Teleporter::MarkPad(pad, Elements::Teleporter::ShapeForHue(color), color, false);
}

// Draws a random cell for each pad and draws again while it hits the pad itself. Links are
// independent: several pads may share a destination, and a destination need not lead back.
void Level12Spawner::LinkPads() {
  // With a single pad the only candidate would be the pad itself.
  if (static_cast<std::int64_t>(GridSizeX) * GridSizeY < 2) return;
  for (auto& row : Teleporters)
    for (auto& pad : row)
      while (!pad->Destination || pad->Destination.Get() == pad.Get()) {
        const int a = engine::Random::Range(0, GridSizeY);
        const int b = engine::Random::Range(0, GridSizeX);
        pad->Destination = Teleporters[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
      }
}

}  // namespace Scenes::Levels
