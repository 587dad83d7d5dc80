/*
 * Checks a scene change behind a moving cover: LoadScene stops game time and brings the cover in,
 * the scene loads while it hides the view, then it leaves on the far side and time runs again. The
 * tests drive this by running frames of 0.1 s and watch the cover's position, the text, the time
 * scale and goDown, the side the next cover comes from. Much of it concerns LoadScene being called
 * again midway, where only the completed change may flip the side. CurrentScene and the time scale
 * are static, so tests that depend on them set them first.
 */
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

// Engine progress of 0.9 already counts as complete: 0.45 / 0.9 = 0.5, and 1.0 is capped at 1
// instead of giving 1.11. The percentage is padded to three places, so the text keeps its width as
// it grows.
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

    auto& holder = engine->world().CreateObject("Loading");
    // The holder stays inactive until the system's references are filled in, so that it does not
    // start up with an empty Loading.
    holder.SetActive(false);
    auto& canvas = holder.AddComponent<engine::Canvas>();
    auto& cover = engine->world().CreateObject("Cover");
    cover.transform().SetParent(&holder.transform(), false);
    auto& base = cover.AddComponent<engine::RectTransform>();
    // The height is also the distance the cover travels: it waits at 1920 above or below the
    // centre.
    base.sizeDelta = {1080, 1920};
    system = &holder.AddComponent<LoadingSystem>();
    system->Loading.CanvasObj = canvas;
    system->Loading.Base = base;
    system->Loading.SliderLoadProgress =
        engine->world().CreateObject("Bar", &cover.transform()).AddComponent<engine::Slider>();
    system->Loading.TextLoadProgress = engine->world().CreateObject("Text", &cover.transform()).AddComponent<engine::Text>();
    // One second, so each way takes about ten frames of 0.1 s.
    system->Loading.Animation.Duration = 1.0f;
    holder.SetActive(true);
  }
  // The world and its objects go with the engine; system must not be used after this.
  void TearDown() override { engine.reset(); }

  engine::Vec3 CoverPosition() const { return system->Loading.Base->transform().localPosition(); }
  // Runs frames until the cover is hidden again.
  int RunUntilHidden() {
    // Gives 0 when the cover is already hidden. The limit of 200 frames ends the loop if it never
    // hides, so callers check the canvas or the position afterwards.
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
  // The checks up to the first frame show what LoadScene does at once, before any frame has run.
  system->LoadScene(0);
  EXPECT_EQ(LoadingSystem::CurrentScene, 0);
  EXPECT_TRUE(system->Loading.CanvasObj->enabled());
  EXPECT_EQ(system->Loading.TextLoadProgress->text, "Loading Level");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  EXPECT_NEAR(CoverPosition().y, 1920, 1);

  // Covered: the cover at the centre while the game stands still.
  for (int i = 0; i < 11; ++i) engine->RunFrame(0.1f);
  // The cover got here with the time scale at 0, so its movement does not depend on game time.
  // Eleven frames are 1.1 s, just past the tween's second.
  EXPECT_NEAR(CoverPosition().y, 0, 1e-3f);

  RunUntilHidden();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(CoverPosition(), engine::Vec3(0, -1920, 0));
  // The side flips once the change is complete, which is why the next cover starts at -1920.
  EXPECT_FALSE(system->goDown());
  EXPECT_EQ(engine->scenes().activeScene().buildIndex, 0);

  system->LoadScene(0);
  EXPECT_NEAR(CoverPosition().y, -1920, 1) << "the second change comes up from below";
  RunUntilHidden();
  EXPECT_EQ(CoverPosition(), engine::Vec3(0, 1920, 0));
  EXPECT_TRUE(system->goDown());
}

// The load decides what the cover says on its way out: the finished load, at 100%.
TEST_F(LoadingSystemTest, TheCoverLeavesShowingTheFinishedLoad) {
  system->LoadScene(0);
  // The cover comes in from above and rests at 0, so the first negative y means it is leaving.
  for (int i = 0; i < 100 && CoverPosition().y >= 0; ++i) engine->RunFrame(0.1f);
  ASSERT_LT(CoverPosition().y, 0) << "the cover is on its way out";
  EXPECT_EQ(system->Loading.TextLoadProgress->text, "Loading 100%\n[0] - Menu");
  EXPECT_FLOAT_EQ(system->Loading.SliderLoadProgress->value(), 1);
}

TEST_F(LoadingSystemTest, ASecondLoadWhileCoveringStartsAgainFromTheSameSide) {
  system->LoadScene(0);
  // 0.3 s into the tween of 1 s, so the cover is on its way but not yet in.
  for (int i = 0; i < 3; ++i) engine->RunFrame(0.1f);
  EXPECT_LT(CoverPosition().y, 1900);
  system->LoadScene(0);
  EXPECT_NEAR(CoverPosition().y, 1920, 1);
  RunUntilHidden();
  EXPECT_FALSE(system->goDown()) << "only the completed change flips the side";
}

TEST_F(LoadingSystemTest, AnIndexOutsideTheBuildChangesNothingButTheCoversRoundTrip) {
  // CurrentScene is set by hand, without loading scene 2; CanLoadNextLevel goes by this number.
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

// A change given up just as its cover tween or its load ends: the stopped tween or load still
// completes once, and nothing of the old change may follow from that.
TEST_F(LoadingSystemTest, AnAbandonedChangeNeverFinishes) {
  engine->RunFrame(0.1f);
  system->LoadScene(0);
  int coverFrames = 0;  // frames until the cover is in and the load starts
  // The text changes from "Loading Level" to the progress when the load starts. Measuring the
  // frames here keeps the cases below right if the duration changes.
  while (system->Loading.TextLoadProgress->text == "Loading Level" && coverFrames < 100) {
    engine->RunFrame(0.1f);
    ++coverFrames;
  }
  const int allFrames = coverFrames + RunUntilHidden();

  const struct {
    const char* when;
    int frames;
  } cases[] = {
      {"the cover has made its last step in", coverFrames - 1},
      {"the load has finished", coverFrames},
      {"the cover has made its last step out", allFrames - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    const bool side = system->goDown();
    system->LoadScene(0);
    for (int i = 0; i < c.frames; ++i) engine->RunFrame(0.1f);
    system->LoadScene(0);
    // One frame gives the stopped tween or load its chance to complete; the new change must still
    // be at its beginning.
    engine->RunFrame(0.1f);
    EXPECT_EQ(system->Loading.TextLoadProgress->text, "Loading Level");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(system->Loading.CanvasObj->enabled());
    RunUntilHidden();
    // Three more seconds, so that a late completion of the old change would show as well.
    for (int i = 0; i < 30; ++i) engine->RunFrame(0.1f);
    EXPECT_FALSE(system->Loading.CanvasObj->enabled());
    // Had the abandoned change finished too, two flips would have brought the side back to where
    // it was.
    EXPECT_NE(system->goDown(), side) << "one completed change, one flip";
    EXPECT_EQ(CoverPosition(), engine::Vec3(0, side ? -1920 : 1920, 0));
  }
}

// The round trip over a scene that cannot be loaded leaves a paused or slowed game as it was.
TEST_F(LoadingSystemTest, AnIndexOutsideTheBuildKeepsTheTimeScale) {
  const struct {
    const char* what;
    float before;
    bool interruptingAReveal;  // a change to the menu that has loaded its scene
    float after;
  } cases[] = {
      {"paused", 0, false, 0},
      {"behind the win window", 0.1f, false, 0.1f},
      {"running", 1, false, 1},
      {"paused, abandoning a change that has loaded its scene", 0, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadingSystem::CurrentScene = 1;
    engine::Time::SetTimeScale(c.before);
    if (c.interruptingAReveal) {
      system->LoadScene(0);
      // IsLoading turns false once the scene is in, while the cover is still leaving; the canvas
      // check confirms that the change is caught in between.
      for (int i = 0; system->IsLoading() && i < 100; ++i) engine->RunFrame(0.1f);
      ASSERT_TRUE(system->Loading.CanvasObj->enabled());
    }
    system->LoadScene(-1);
    RunUntilHidden();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.after);
    EXPECT_FALSE(system->Loading.CanvasObj->enabled());
  }
}

// While the cover comes in or the scene loads, an index outside the build is ignored: the
// running change goes on and completes as if it had not been asked.
TEST_F(LoadingSystemTest, AnIndexOutsideTheBuildWhileASceneLoadsChangesNothing) {
  for (const bool covered : {false, true}) {
    SCOPED_TRACE(covered ? "the scene loads" : "the cover is coming in");
    engine::Time::SetTimeScale(0);  // paused: the change to the menu, not the round trip, sets 1
    const bool side = system->goDown();
    system->LoadScene(0);
    for (int i = 0; i < 3; ++i) engine->RunFrame(0.1f);
    // Only the covered case runs this loop, on until the load has started; the other stays 0.3 s
    // into the cover's way in.
    for (int i = 0; covered && system->Loading.TextLoadProgress->text == "Loading Level" && i < 100; ++i)
      engine->RunFrame(0.1f);
    ASSERT_TRUE(system->IsLoading());
    const engine::Vec3 cover = CoverPosition();
    const std::string text = system->Loading.TextLoadProgress->text;

    system->LoadScene(9);
    EXPECT_EQ(LoadingSystem::CurrentScene, 0);
    // No frame has run since the snapshot, so position and text can be compared exactly.
    EXPECT_EQ(CoverPosition(), cover) << "the cover does not start over";
    EXPECT_EQ(system->Loading.TextLoadProgress->text, text);
    std::string shown;
    while (system->IsLoading() && shown.size() < 1000) {
      engine->RunFrame(0.1f);
      // Collects the text of each frame, as the menu's progress may show only briefly. The limit
      // counts characters, not frames.
      shown += system->Loading.TextLoadProgress->text;
    }
    EXPECT_NE(shown.find("[0] - Menu"), std::string::npos) << "the load went on";
    RunUntilHidden();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_NE(system->goDown(), side);
  }
}

}  // namespace
