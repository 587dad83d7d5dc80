#include "game/RunState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/GameTypes.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/ServiceContainer.h"
#include "tests/game/progress/SaveFixture.h"

namespace {

namespace fs = std::filesystem;
using System::SaveSystem;

// Two runs of the game in one process, as a test binary makes them: the second starts from none
// of the first's state.
class RunStateTest : public savetest::SaveTest {
 protected:
  void StartRun() {
    engine.reset();
    engine::EngineOptions o;
    o.assets = savetest::FixturePath("assets");
    o.dataDir = dataDir;
    engine = std::make_unique<engine::Engine>(o);
    Game::RegisterGameTypes(*engine);
  }
};

TEST_F(RunStateTest, ANewRunStartsAtTheMenuWithNoAdvertsCounted) {
  StartRun();
  System::LoadingSystem::CurrentScene = 7;  // the last run ended inside a level
  System::ServiceContainer::AdCount = 3;
  StartRun();
  EXPECT_EQ(System::LoadingSystem::CurrentScene, 0);
  EXPECT_EQ(System::ServiceContainer::AdCount, 0);
}

TEST_F(RunStateTest, SavingTurnedOffInOneRunIsOnAgainInTheNext) {
  StartRun();
  fs::create_directories(SavePath());  // a folder where the save belongs: saving goes off
  EXPECT_FALSE(SaveSystem::Load());
  EXPECT_THROW(SaveSystem::RecreateData(), std::runtime_error);
  fs::remove_all(SavePath());

  StartRun();
  SaveSystem::RecreateData();
  EXPECT_TRUE(SaveSystem::Load());
}

}  // namespace
