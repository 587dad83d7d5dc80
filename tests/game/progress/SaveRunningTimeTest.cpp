// The save's running time in a windowed run: the wall clock, not the capped frame times.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SaveFixture.h"
#include "engine/core/Time.h"

namespace {

using System::SaveData;
using System::SaveSystem;

class SaveRunningTimeTest : public savetest::SaveTest {};

TEST_F(SaveRunningTimeTest, TotalTimeCountsTheProgramsRunningTimeInAWindow) {
  engine::EngineOptions o;
  o.assets = savetest::FixturePath("assets");
  o.dataDir = dataDir;
  o.headless = false;  // frames measured on the wall clock
  engine.reset();
  engine = std::make_unique<engine::Engine>(o);
  System::SaveSystemTestAccess::LastSaveTime() = 0;

  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // a long first load
  engine->RunFrame(5.0f);  // the frames count it as 1/3 s
  SaveData d;
  SaveSystem::Save(d, 0);
  EXPECT_GE(SaveSystem::Load()->TotalTime, 1.2f);
}

}  // namespace
