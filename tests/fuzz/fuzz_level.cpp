// Level files of any content, played as the game plays --scene: the engine with every module
// and the game's types, the menu scene, then the file built with every real component type,
// adopted as the level and run for 30 frames (headless, without drawing). It ends in one
// error (a ContentError, or the run's own error line) or in a level that ran; a crash or
// any other exception is a fault.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "FuzzTarget.h"
#include "app/GameRun.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "tests/integration/HeadlessRunOptions.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevelFrames = 30;
// The menu and the loading cover come first; a level that never starts stops here.
constexpr int kMostFrames = 600;

const fs::path& WorkFolder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("ferrolune-fuzz-level-" + std::to_string(::getpid()));
    fs::create_directories(f);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(WorkFolder(), ec);
    });
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path scene = WorkFolder() / "fuzz.scene";
  const fs::path dataDir = WorkFolder() / "data";
  {
    std::ofstream out(scene, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Every input starts from no save.
  std::error_code ec;
  fs::remove_all(dataDir, ec);

  app::Options options = runtest::HeadlessRunOptions(dataDir);
  options.scene = scene;
  try {
    app::GameRun run(options);
    const int levelIndex = run.engine().scenes().sceneCountInBuildSettings() - 1;
    int levelFrames = 0;
    for (int frame = 0; frame < kMostFrames && levelFrames < kLevelFrames; ++frame) {
      if (!run.Frame()) break;
      if (run.engine().scenes().activeScene().buildIndex == levelIndex) ++levelFrames;
    }
    // A refused level ends the run with its one line.
    if (!run.error().empty() && run.error().find('\n') != std::string::npos) {
      std::fprintf(stderr, "the run's error is more than one line: %s\n", run.error().c_str());
      std::abort();
    }
  } catch (const engine::ContentError&) {
    // A broken file: said as one line by the executable. Any other exception is a fault.
  } catch (const app::UsageError&) {
  }
  return 0;
}
