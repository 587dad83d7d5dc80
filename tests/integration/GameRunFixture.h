#pragma once
// Whole runs of the game as the executable makes them, on the real assets: headless, a small
// offscreen frame, a fresh data folder per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "HeadlessRunOptions.h"
#include "app/GameRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"

namespace runtest {

namespace fs = std::filesystem;

class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Per process too: other checkouts on the machine run the same tests at the same time.
    data = fs::temp_directory_path() / (std::string("ferrolune-run-") + info->test_suite_name() + "-" + info->name() +
                                         "-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
  }
  void TearDown() override {
    run.reset();
    fs::remove_all(data);
  }

  app::Options Options() const { return HeadlessRunOptions(data); }

  // How many scenes the build lists, the menu included.
  static int BuildSceneCount() {
    std::ifstream in(fs::path(FERROLUNE_SOURCE_ASSETS) / "build.json");
    return static_cast<int>(engine::Json::parse(in, nullptr, true, true).at("scenes").size());
  }
  // The build index of a scene path; -1 when the build does not list it.
  static int BuildIndexOf(const std::string& path) {
    std::ifstream in(fs::path(FERROLUNE_SOURCE_ASSETS) / "build.json");
    const auto scenes = engine::Json::parse(in, nullptr, true, true).at("scenes");
    for (std::size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i] == path) return static_cast<int>(i);
    return -1;
  }

  // Starts a run; frames come from Frames or Play.
  app::GameRun& Start(const app::Options& o) {
    run.reset();
    run = std::make_unique<app::GameRun>(o);
    return *run;
  }
  // Up to n frames, fewer when the run ends first; false when it ended.
  bool Frames(int n) {
    for (int i = 0; i < n; ++i)
      if (!run->Frame()) return false;
    return true;
  }
  // Frames until the run ends by itself; its exit code.
  int Play() {
    while (run->Frame()) {
    }
    return run->Finish();
  }

  // The report the run writes at its end.
  engine::OrderedJson Report() {
    const fs::path file = data / "report.json";
    std::ifstream in(file);
    return engine::OrderedJson::parse(in);
  }

  std::string Script(const std::string& json) {
    const fs::path file = data / "script.json";
    std::ofstream(file) << json;
    return file.string();
  }

  fs::path data;
  std::unique_ptr<app::GameRun> run;
};

}  // namespace runtest
