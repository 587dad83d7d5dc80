#pragma once
// The ground rectangle that rain drops fall onto: world x from MinX to MaxX, world z from
// MinY to MaxY.

#include "engine/core/Codec.h"

namespace Scenes::Levels {

struct SpawnPosition {
  float MinX = 0;
  float MaxX = 0;
  float MinY = 0;
  float MaxY = 0;

  static void Describe(engine::RecordFields<SpawnPosition>& f) {
    f.Field("MinX", &SpawnPosition::MinX);
    f.Field("MaxX", &SpawnPosition::MaxX);
    f.Field("MinY", &SpawnPosition::MinY);
    f.Field("MaxY", &SpawnPosition::MaxY);
  }
};

}  // namespace Scenes::Levels
