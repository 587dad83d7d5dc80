#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/progress/LoadingSystem.h"

namespace {

using System::LoadingSystem;

TEST(LoadingProgress, TextAndBarFollowTheEngineProgress) {
  const struct {
    float engine, bar;
    int index;
    const char* text;
  } cases[] = {
      {0.45f, 0.5f, 3, "Loading  50%\n[3] - Level 3"},
      {0.3f, 0.33333f, 3, "Loading  33%\n[3] - Level 3"},
      {0.0f, 0.0f, 1, "Loading   0%\n[1] - Level 3"},
      {0.9f, 1.0f, 12, "Loading 100%\n[12] - Level 3"},
      {1.0f, 1.0f, 2, "Loading 100%\n[2] - Level 3"},
  };
  for (const auto& c : cases) {
    const float bar = LoadingSystem::NormalizedProgress(c.engine);
    EXPECT_NEAR(bar, c.bar, 1e-4f) << c.engine;
    EXPECT_EQ(LoadingSystem::ProgressText(bar, c.index, "Level 3"), c.text) << c.engine;
  }
}

// The loading system on the three-scene catalogue, with a cover 1920 high.
class LoadingSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions o;
    o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/catalogue/assets";
    o.fixedDeltaTime = 0.1f;
    o.waitForLoads = true;
    engine = std::make_unique<engine::Engine>(o);
    Game::RegisterGameTypes(*engine);
    LoadingSystem::CurrentScene = 0;

    auto& holder = engine->world().CreateObject("Loading");
    holder.SetActive(false);
    auto& canvas = holder.AddComponent<engine::Canvas>();
    auto& cover = engine->world().CreateObject("Cover");
    cover.transform().SetParent(&holder.transform(), false);
    auto& base = cover.AddComponent<engine::RectTransform>();
    base.sizeDelta = {1080, 1920};
    system = &holder.AddComponent<LoadingSystem>();
    system->Loading.CanvasObj = canvas;
    system->Loading.Base = base;
    system->Loading.SliderLoadProgress =
        engine->world().CreateObject("Bar", &cover.transform()).AddComponent<engine::Slider>();
    system->Loading.TextLoadProgress = engine->world().CreateObject("Text", &cover.transform()).AddComponent<engine::Text>();
    system->Loading.Animation.Duration = 1.0f;
    holder.SetActive(true);
  }
  void TearDown() override { engine.reset(); }

  engine::Vec3 CoverPosition() const { return system->Loading.Base->transform().localPosition(); }
  // Runs frames until the cover is hidden again.
  int RunUntilHidden() {
    int frames = 0;
    while (system->Loading.CanvasObj->enabled() && frames < 200) {
      engine->RunFrame(0.1f);
      ++frames;
    }
    return frames;
  }

  std::unique_ptr<engine::Engine> engine;
  LoadingSystem* system = nullptr;
};

TEST_F(LoadingSystemTest, StartsHiddenWithAnEmptyCover) {
  EXPECT_FALSE(system->Loading.CanvasObj->enabled());
  EXPECT_EQ(system->Loading.TextLoadProgress->text, "");
  EXPECT_FLOAT_EQ(system->Loading.SliderLoadProgress->value(), 0);
  EXPECT_EQ(LoadingSystem::Instance.Get(), system);
}

TEST_F(LoadingSystemTest, TheCoverComesDownStopsForTheLoadAndLeavesDownwardsThenTheNextComesUp) {
  system->LoadScene(0);
  EXPECT_EQ(LoadingSystem::CurrentScene, 0);
  EXPECT_TRUE(system->Loading.CanvasObj->enabled());
  EXPECT_EQ(system->Loading.TextLoadProgress->text, "Loading Level");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  EXPECT_NEAR(CoverPosition().y, 1920, 1);

  // Covered: the cover at the centre while the game stands still.
  for (int i = 0; i < 11; ++i) engine->RunFrame(0.1f);
  EXPECT_NEAR(CoverPosition().y, 0, 1e-3f);

  RunUntilHidden();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(CoverPosition(), engine::Vec3(0, -1920, 0));
  EXPECT_FALSE(system->goDown());
  EXPECT_EQ(engine->scenes().activeScene().buildIndex, 0);

  system->LoadScene(0);
  EXPECT_NEAR(CoverPosition().y, -1920, 1) << "the second change comes up from below";
  RunUntilHidden();
  EXPECT_EQ(CoverPosition(), engine::Vec3(0, 1920, 0));
  EXPECT_TRUE(system->goDown());
}

TEST_F(LoadingSystemTest, ASecondLoadWhileCoveringStartsAgainFromTheSameSide) {
  system->LoadScene(0);
  for (int i = 0; i < 3; ++i) engine->RunFrame(0.1f);
  EXPECT_LT(CoverPosition().y, 1900);
  system->LoadScene(0);
  EXPECT_NEAR(CoverPosition().y, 1920, 1);
  RunUntilHidden();
  EXPECT_FALSE(system->goDown()) << "only the completed change flips the side";
}

TEST_F(LoadingSystemTest, AnIndexOutsideTheBuildChangesNothingButTheCoversRoundTrip) {
  LoadingSystem::CurrentScene = 2;
  system->LoadScene(9);
  RunUntilHidden();
  EXPECT_EQ(LoadingSystem::CurrentScene, 2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(system->Loading.CanvasObj->enabled());
  EXPECT_FALSE(system->CanLoadNextLevel()) << "scene 2 is the last of three";
  LoadingSystem::CurrentScene = 1;
  EXPECT_TRUE(system->CanLoadNextLevel());
}

}  // namespace
