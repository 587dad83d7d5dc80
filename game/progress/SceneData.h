#pragma once
// One scene of the build: its build index and its path as the build lists it.

#include <cstdint>
#include <string>

#include "engine/core/Codec.h"

namespace System {

struct SceneData {
  std::int32_t Index = 0;
  std::string Name;

  SceneData() = default;
  SceneData(std::int32_t index, std::string name) : Index(index), Name(std::move(name)) {}

  // The file name without folder and extension: what the game shows.
  std::string DisplayName() const;

  static void Describe(engine::RecordFields<SceneData>& f) {
    f.Field("Index", &SceneData::Index);
    f.Field("Name", &SceneData::Name);
  }
};

}  // namespace System
