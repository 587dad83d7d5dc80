#pragma once
// The build list as scene records: index 0 is the menu, index n is level n.

#include <cstdint>
#include <vector>

#include "game/progress/SceneData.h"

namespace System {

class SceneSystem {
 public:
  SceneSystem() = delete;

  static SceneData LoadSceneData(std::int32_t index);
  static std::vector<SceneData> LoadSceneData();
};

}  // namespace System
