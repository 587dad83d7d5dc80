// The best run of a level as the executable shows it: the ghost that rolls beside the ball, the
// win window's difference against the best, and watching the run from the level select.

#include <cmath>
#include <optional>

#include "MenuRunFixture.h"
#include "engine/core/FileRead.h"
#include "engine/physics/Collider.h"
#include "game/ingame/GameGUISystem.h"
#include "game/progress/SkinCatalogue.h"
#include "game/replay/BestRunGhost.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/ReplayWatch.h"

using namespace menutest;

namespace {

const std::string kLevel1 = "scenes/levels/Level 1.scene";

class GhostWatchRunTest : public MenuRunTest {
 protected:
  // Level 1 won by the autopilot: its run is kept as the level's best.
  app::Options Level1(bool ghost = true) {
    app::Options o = Options();
    o.level = 1;
    o.autopilot = true;
    o.frames = 12000;
    o.report = data / "report.json";
    if (!ghost) {
      engine::PreferenceStore prefs(data / "prefs.json");
      prefs.SetInt(Replays::kGhostPreference, 0);
      prefs.Save();
    }
    return o;
  }
  void KeepBest() {
    Start(Level1());
    ASSERT_EQ(Play(), 0);
    ASSERT_EQ(Report()["result"], "won");
    run.reset();
    ASSERT_TRUE(Replays::ReplayStore(data).HasBest(kLevel1));
  }
  bool LevelRuns() {
    return Until([] { return SceneIs(1) && Player::PlayerController::Instance && !System::LoadingSystem::Instance->IsLoading(); });
  }
  std::size_t RecentRuns() const { return Replays::ReplayStore(data).Recent().size(); }
  static Replays::ReplayWatch& Watch() { return *Replays::ReplayWatch::Instance; }
  static const Replays::ReplayPlayback& Playback() { return *Watch().playback(); }
  // Through the level select's card, until the run plays under its controls.
  bool StartWatching() {
    StartMenu();
    Open("ButtonLevelSelect");
    Press("ButtonWatch");
    return Until([] { return Replays::ReplayWatch::Watching() && Playback().playing() && Find("WatchControls"); });
  }
};

}  // namespace

TEST_F(GhostWatchRunTest, ALevelWithoutABestRunHasNoGhostNorADifference) {
  Start(Level1());
  ASSERT_TRUE(LevelRuns());
  Seconds(2);
  EXPECT_FALSE(Replays::GhostBall::Instance);
  EXPECT_FALSE(Replays::BestAtStart());
  ASSERT_EQ(Play(), 0);
  EXPECT_EQ(GUI::Game::GameGUISystem::Instance->Win.TextMiddlePanel->text.find("vs best"), std::string::npos);
}

// The same autopilot run again: the ghost rolls exactly where the ball rolls, never touches it,
// and the second run ends as the first did, a difference of nothing.
TEST_F(GhostWatchRunTest, TheGhostRollsWithTheBestRunAndLeavesTheRunAsItWas) {
  KeepBest();
  const auto first = Report();
  Start(Level1());
  ASSERT_TRUE(LevelRuns());
  Frames(1);
  auto* ghost = Replays::GhostBall::Instance.Get();
  ASSERT_NE(ghost, nullptr);
  auto* look = ghost->gameObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_FALSE(look->castShadows);
  EXPECT_NEAR(look->opacity, Replays::GhostBall::kOpacity, 1e-6);
  EXPECT_EQ(ghost->gameObject().GetComponentInChildren<engine::Collider>(true), nullptr);
  EXPECT_EQ(look->sharedMaterial(), Player::LoadSkin(0)->Material);

  for (int second = 0; second < 6; ++second) {
    Seconds(1);
    const engine::Vec3 ball = Player::PlayerController::Instance->transform().position();
    EXPECT_LT(glm::length(ghost->transform().position() - ball), 1e-3f) << "after " << second + 1 << " s";
  }
  ASSERT_EQ(Play(), 0);
  const auto second = Report();
  EXPECT_EQ(second["points"], first["points"]);
  EXPECT_EQ(second["levelTime"], first["levelTime"]);
  EXPECT_EQ(second["ball"], first["ball"]);
  EXPECT_NE(GUI::Game::GameGUISystem::Instance->Win.TextMiddlePanel->text.find("vs best: +0.00 s\n"), std::string::npos);
}

TEST_F(GhostWatchRunTest, TheGhostSwitchOffHidesTheGhostButKeepsTheDifference) {
  KeepBest();
  Start(Level1(false));
  ASSERT_TRUE(LevelRuns());
  Seconds(1);
  EXPECT_FALSE(Replays::GhostBall::Instance);
  EXPECT_EQ(Find("Ghost"), nullptr);
  EXPECT_TRUE(Replays::BestAtStart());
  ASSERT_EQ(Play(), 0);
  EXPECT_NE(GUI::Game::GameGUISystem::Instance->Win.TextMiddlePanel->text.find("vs best: "), std::string::npos);
}

TEST_F(GhostWatchRunTest, AMenuWithoutABestRunOffersNoWatch) {
  StartMenu();
  Open("ButtonLevelSelect");
  engine::GameObject* card = Find("Level 1");
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->transform().GetChild(2)->gameObject().activeSelf());
}

// Watch plays the kept run as it was recorded, to its end, then the level select is back; the
// watched win is neither saved nor kept as a new run.
TEST_F(GhostWatchRunTest, WatchPlaysTheBestRunToItsEndAndReturnsToTheLevelSelect) {
  KeepBest();
  const std::string save = engine::ReadRegularFile(data / "save.dat");
  const std::size_t runs = RecentRuns();
  ASSERT_TRUE(StartWatching());
  EXPECT_FALSE(Replays::ReplayRecorder::Instance->recording());
  EXPECT_FALSE(Replays::GhostBall::Instance);
  EXPECT_FALSE(GUI::Game::GameGUISystem::Instance->Main.CanvasObj->enabled());

  ASSERT_TRUE(Until([] { return Playback().finished(); }, 20000));
  EXPECT_EQ(Playback().Verdict(), "matched");
  ASSERT_TRUE(Until([] { return !Replays::ReplayWatch::Watching(); }));
  ASSERT_TRUE(Until([] { return SceneIs(0) && MenuSystem::Instance && !CoverShown(); }));
  Seconds(kSlide);
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::LevelSelect);
  EXPECT_TRUE(Shown(Menu().LevelSelect));
  EXPECT_EQ(engine::ReadRegularFile(data / "save.dat"), save);
  EXPECT_EQ(RecentRuns(), runs);
  EXPECT_TRUE(Replays::ReplayRecorder::Instance->enabled());
}

TEST_F(GhostWatchRunTest, WatchPausesSpeedsUpSeeksAndLeavesOnTheBackKey) {
  KeepBest();
  ASSERT_TRUE(StartWatching());
  Seconds(1);

  Press("ButtonWatchPause");
  Frames(2);
  ASSERT_TRUE(Watch().paused());
  const std::size_t held = Playback().frame();
  const engine::Vec3 ball = Player::PlayerController::Instance->transform().position();
  // Held frames are not the run's: the frame count (which some levels spawn by) stays.
  const auto frameCount = engine::Time::frameCount();
  const auto draws = run->engine().random().draws();
  Seconds(1);
  EXPECT_EQ(engine::Time::frameCount(), frameCount);
  EXPECT_EQ(run->engine().random().draws(), draws);
  EXPECT_EQ(Playback().frame(), held);
  EXPECT_EQ(Player::PlayerController::Instance->transform().position(), ball);
  Press("ButtonWatchPause");
  Frames(2);
  EXPECT_FALSE(Watch().paused());
  EXPECT_GT(Playback().frame(), held);

  // 2×, then 4×: that many recorded frames each shown frame.
  Press("ButtonWatchSpeed");
  EXPECT_EQ(Watch().speed(), 2);
  std::size_t before = Playback().frame();
  Frames(10);
  EXPECT_EQ(Playback().frame() - before, 20u);
  Press("ButtonWatchSpeed");
  EXPECT_EQ(Watch().speed(), 4);
  before = Playback().frame();
  Frames(10);
  EXPECT_EQ(Playback().frame() - before, 40u);
  Press("ButtonWatchSpeed");
  EXPECT_EQ(Watch().speed(), 1);

  // Back to an earlier moment: played again from the start, up to it, still as recorded.
  const std::size_t target = Playback().frame() / 2;
  Watch().SeekTo(target);
  ASSERT_TRUE(Until([] { return !Watch().seeking(); }));
  EXPECT_LE(Playback().frame() - target, 1u);
  Seconds(1);
  EXPECT_FALSE(Playback().divergedAt().has_value());
  // On to a later one.
  const std::size_t later = Playback().frame() + 300;
  Watch().SeekTo(later);
  ASSERT_TRUE(Until([] { return !Watch().seeking(); }));
  EXPECT_LE(Playback().frame() - later, 1u);
  // Paused, a seek goes there and stays paused; played on, the run is still as recorded.
  Press("ButtonWatchPause");
  Frames(2);
  const std::size_t earlier = Playback().frame() - 200;
  Watch().SeekTo(earlier);
  ASSERT_TRUE(Until([] { return !Watch().seeking(); }));
  EXPECT_TRUE(Watch().paused());
  Seconds(0.5);
  EXPECT_LE(Playback().frame() - earlier, 1u);
  Press("ButtonWatchPause");
  Seconds(2);
  EXPECT_FALSE(Playback().divergedAt().has_value());

  Back();
  ASSERT_TRUE(Until([] { return SceneIs(0) && MenuSystem::Instance && !CoverShown(); }));
  EXPECT_FALSE(Replays::ReplayWatch::Watching());
  Seconds(kSlide);
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::LevelSelect);
}
