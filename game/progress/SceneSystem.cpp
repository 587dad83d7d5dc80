/*
 * Turns the engine's build list into SceneData records, one by index or all in build order.
 */
#include "game/progress/SceneSystem.h"

#include <filesystem>

#include "engine/core/Engine.h"

namespace System {

std::string SceneData::DisplayName() const { return std::filesystem::path(Name).stem().string(); }

SceneData SceneSystem::LoadSceneData(std::int32_t index) {
  auto& scenes = engine::Engine::Current().scenes();
  const bool inBuild = index >= 0 && index < scenes.sceneCountInBuildSettings();
  // An index outside the build, such as -1, still gives a record with that index but an empty
  // name; PathOf is not asked.
  return SceneData(index, inBuild ? scenes.PathOf(index) : std::string());
}

std::vector<SceneData> SceneSystem::LoadSceneData() {
  const int count = engine::Engine::Current().scenes().sceneCountInBuildSettings();
  std::vector<SceneData> all;
  all.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) all.push_back(LoadSceneData(i));
  return all;
}

}  // namespace System
