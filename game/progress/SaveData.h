#pragma once
// The player's whole progress, as stored in the save file. The field names are the member
// names of the file, and their order is the order of the members.

#include <cstdint>
#include <vector>

#include "game/progress/LevelData.h"

namespace System {

struct SaveData {
  // One entry per scene, indexed by build index; never resized after creation, so a reader
  // checks an index against the length before use.
  std::vector<LevelData> LevelDataArray;
  // One entry per skin of the "PlayerSkins" resource folder, in the folder's order.
  std::vector<bool> SkinUnlockedArray;
  std::int32_t Points = 0;  // points available for spending
  std::int32_t CurrentActiveSkin = 0;
  std::int32_t TotalPoints = 0;  // all points ever earned
  float TotalTime = 0;           // seconds of running time, accumulated at every save
  std::int32_t AdCount = 0;
  std::int32_t MaxShownAdCount = 0;

  bool operator==(const SaveData&) const = default;
};

}  // namespace System
