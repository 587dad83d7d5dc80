#pragma once
// An engine on the save fixture (four scenes, three skins) with a fresh data folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "game/progress/SaveSystem.h"

namespace System {
struct SaveSystemTestAccess {
  static double& LastSaveTime() { return SaveSystem::_lastSaveTime; }
  static void ResumeSaving() { SaveSystem::_blockedPath.clear(); }
};
}  // namespace System

namespace savetest {

inline std::filesystem::path FixturePath(const std::string& name) {
  return std::filesystem::path(FERROLUNE_TEST_FIXTURES) / "game" / "save" / name;
}

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("FERROLUNE_SAVE_KEY");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::temp_directory_path() /
              ("ferrolune-save-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    StartEngine(dataDir);
  }
  void TearDown() override {
    ::unsetenv("FERROLUNE_SAVE_KEY");
    engine::SetWriteFaultForTesting({});
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }

  // A new run of the program: a fresh engine whose clocks start at 0.
  void StartEngine(const std::filesystem::path& folder) {
    engine.reset();
    engine::EngineOptions o;
    o.assets = FixturePath("assets");
    o.dataDir = folder;
    o.fixedDeltaTime = 0.25f;
    engine = std::make_unique<engine::Engine>(o);
    System::SaveSystem::ResetRunState();
  }
  // Sets the real time since start, the clock the save accounts time with.
  void SetRealTime(double seconds) { engine->clock().unscaledTime = seconds; }

  std::filesystem::path SavePath() const { return dataDir / "save.dat"; }
  std::filesystem::path BadPath() const { return dataDir / "save.dat.bad"; }

  std::filesystem::path dataDir;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace savetest
