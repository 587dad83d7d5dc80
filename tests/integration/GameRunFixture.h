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
