#pragma once
// The options of a quick, repeatable headless run on the real assets: a small offscreen frame
// and a fixed frame time of 1/60 s. The integration tests and the level benchmarks use them.

#include <filesystem>

#include "app/CommandLine.h"

namespace runtest {

inline app::Options HeadlessRunOptions(const std::filesystem::path& dataDir) {
  app::Options o;
  o.assets = FERROLUNE_SOURCE_ASSETS;
  o.dataDir = dataDir;
  o.headless = true;
  o.width = 320;
  o.height = 180;
  o.fixedDeltaTime = 1.0f / 60.0f;
  return o;
}

}  // namespace runtest
