#pragma once
// The options of a quick, repeatable headless run on the real assets: nothing drawn (a small
// offscreen size for the UI) and a fixed frame time of 1/60 s. The integration tests and the
// level benchmarks use them; a benchmark of drawing turns noRender off.

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Json.h"

namespace runtest {

inline app::Options HeadlessRunOptions(const std::filesystem::path& dataDir) {
  app::Options o;
  o.assets = FERROLUNE_SOURCE_ASSETS;
  o.dataDir = dataDir;
  o.headless = true;
  o.noRender = true;
  o.width = 320;
  o.height = 180;
  o.fixedDeltaTime = 1.0f / 60.0f;
  return o;
}

// The number of levels in the build: every scene after the menu.
inline int BuildLevelCount() {
  const auto build = engine::ReadJsonFile(std::filesystem::path(FERROLUNE_SOURCE_ASSETS) / "build.json", "build.json");
  return static_cast<int>(build.at("scenes").size()) - 1;
}

// The build index of a scene path; -1 when the build does not list it.
inline int BuildIndexOf(const std::string& path) {
  const auto build = engine::ReadJsonFile(std::filesystem::path(FERROLUNE_SOURCE_ASSETS) / "build.json", "build.json");
  const auto& scenes = build.at("scenes");
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == path) return static_cast<int>(i);
  return -1;
}

}  // namespace runtest
