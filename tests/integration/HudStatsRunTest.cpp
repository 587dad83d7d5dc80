// What the HUD and the win window tell a player while Level 1 is played: the gems collected out
// of the level's, the clock (running on behind the pause window too), and "New best!" when the
// run beats the saved best.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"
#include "game/ingame/GameGUISystem.h"
#include "game/ingame/HudStats.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveFileDecoder.h"

using namespace runtest;

namespace {

using GUI::Game::GameGUISystem;
using GUI::Game::HudStats;

// Plays Level 1 with the autopilot and compares the HUD and win window with the game's own state.
// StartLevel1 has to come first, because the other helpers step or query the run it creates;
// WriteBest is the exception and only counts if called before it.
class HudStatsTest : public GameRunTest {
 protected:
  // A save whose Level 1 was won before with these points in this time.
  void WriteBest(int points, double seconds) {
    // The array is indexed by build index, so entry 0 is the menu's and entry 1 is Level 1's.
    const std::string record =
        R"({"LevelDataArray": [{"Unlocked": false, "Points": 0, "Time": 0}, {"Unlocked": true, "Points": )" +
        std::to_string(points) + R"(, "Time": )" + std::to_string(seconds) +
        R"(}], "SkinUnlockedArray": [true, false, false, false, false, false, false, false], "Points": 0})";
    savetest::WriteFile(data / "save.dat", savetest::EncodeSaveText(record));
  }
  // Drawn only where a screenshot is wanted.
  void StartLevel1(bool draw) {
    app::Options o = Options();
    o.level = 1;
    // High enough that the frame limit does not end the run while a test is still stepping it: at
    // 1/60 s a frame, about 27 minutes.
    o.frames = 100000;
    o.autopilot = true;
    o.noRender = !draw;
    Start(o);
    // The GUI is tested first, so the loading system is only dereferenced once the level's GUI
    // exists. The level already runs while the cover slides out, so the autopilot may have
    // collected something by the time this returns.
    while (!GameGUISystem::Instance || System::LoadingSystem::Instance->Loading.CanvasObj->enabled())
      ASSERT_TRUE(run->Frame());
    stats = run->engine().world().FindObjectOfType<HudStats>();
    ASSERT_NE(stats, nullptr);
  }
  void WinByAutopilot() {
    while (!Player::PlayerController::Instance->HasWon) ASSERT_TRUE(run->Frame()) << "the autopilot did not win";
    ASSERT_TRUE(Frames(20));  // the window is up, its text typing out
  }
  void Shot(const std::string& name) {
    // Without the variable no picture is written, and the checks are the same either way.
    if (const char* dir = std::getenv("FERROLUNE_TEST_SHOTS"))
      run->engine().FindModule<engine::RenderModule>()->SaveScreenshot(std::string(dir) + "/" + name);
  }
  void Key(engine::KeyCode key) {
    engine::ScriptedEvent e;
    e.kind = engine::ScriptedEvent::Kind::Key;
    e.key = key;
    // Stamped with the current unscaled time, so the key is due at once, even where the time scale
    // is 0.
    e.at = engine::Time::unscaledTime();
    run->engine().FindModule<engine::InputModule>()->SetScript(engine::ScriptedInput({e}));
    ASSERT_TRUE(Frames(2));
  }

  // Belongs to the run's world: it dangles after run.reset() until StartLevel1 looks it up again.
  HudStats* stats = nullptr;
};

}  // namespace

TEST(HudStatsText, GemsAndClockRead) {
  EXPECT_EQ(HudStats::GemsText(0, 12), "0/12");
  EXPECT_EQ(HudStats::GemsText(12, 12), "12/12");
  EXPECT_EQ(HudStats::GemsText(5, 0), "5") << "a level whose gems come later has no total";
  const struct {
    double seconds;
    // Seconds are cut, not rounded (7.99 reads 0:07), hours appear only when needed (3723 = 3600 +
    // 2 * 60 + 3), and a negative time reads as zero.
    const char* text;
  } clocks[] = {{0, "0:00"}, {7.99, "0:07"}, {60, "1:00"}, {765.4, "12:45"}, {3723, "1:02:03"}, {-1, "0:00"}};
  for (const auto& c : clocks) EXPECT_EQ(HudStats::ClockText(c.seconds), c.text) << c.seconds;
}

TEST_F(HudStatsTest, TheHudCountsTheGemsAndTheClockRunsOnBehindThePause) {
  StartLevel1(true);
  const auto gems = static_cast<std::int32_t>(engine::FindGameObjectsWithTag("Gem").size());
  ASSERT_GT(gems, 0);
  // Every gem the level began with (one picked up under the cover may still be vanishing).
  EXPECT_GE(stats->total(), gems);
  // With 12 gems and one collected, the search finds 12 while that one vanishes and 11 afterwards;
  // a total of 12 fits both bounds in either case.
  EXPECT_LE(stats->total(), gems + stats->collected());
  EXPECT_EQ(stats->TextGems->text, std::to_string(stats->collected()) + "/" + std::to_string(stats->total()));
  EXPECT_EQ(stats->TextClock->text, "0:00");

  auto& manager = *System::GameManager::Instance;
  while (manager.Points < 2 || engine::Time::Now() - manager.StartTime < 4.2) ASSERT_TRUE(run->Frame());
  // One more frame lets the labels catch up with the last change.
  ASSERT_TRUE(Frames(1));
  EXPECT_EQ(stats->TextGems->text, std::to_string(stats->collected()) + "/" + std::to_string(stats->total()));
  EXPECT_EQ(stats->collected(), manager.Points) << "one point a gem in Level 1";
  EXPECT_EQ(stats->TextClock->text, HudStats::ClockText(engine::Time::Now() - manager.StartTime));
  Shot("hud.png");

  Key(engine::KeyCode::Escape);
  auto& gui = *GameGUISystem::Instance;
  ASSERT_EQ(gui.CurrentActiveWindow, GameGUISystem::Window::Pause);
  const std::string paused = stats->TextPauseClock->text;
  // Three seconds of frames, so a label that shows whole seconds must change.
  ASSERT_TRUE(Frames(3 * 60));
  EXPECT_NE(stats->TextPauseClock->text, paused) << "paused time counts";
  EXPECT_EQ(stats->TextPauseClock->text, HudStats::ClockText(engine::Time::Now() - manager.StartTime));
  Shot("pause.png");
}

TEST_F(HudStatsTest, TheWinWindowSaysNewBestOnlyWhenTheRunBeatsTheSavedBest) {
  // Each saved best is worse or better in both points and time, so the outcome does not hang on
  // which of them is compared first.
  const struct {
    int points;
    double seconds;
    bool newBest;
  } cases[] = {{0, 9999, true}, {999, 1, false}};
  for (const auto& c : cases) {
    WriteBest(c.points, c.seconds);
    StartLevel1(c.newBest);
    WinByAutopilot();
    auto& gui = *GameGUISystem::Instance;
    ASSERT_NE(gui.Win.BadgeNewBest, nullptr);
    // Checked through the hierarchy: the badge must be on and the window holding it too.
    EXPECT_EQ(gui.Win.BadgeNewBest->activeInHierarchy(), c.newBest) << "best before: " << c.points << " in " << c.seconds
                                                                    << "; saved now " << savetest::DecodeSaveFile(data / "save.dat").record.dump();
    if (c.newBest) {
      // With the 20 frames already played this makes 110, short of the 120 that 2 s take.
      ASSERT_TRUE(Frames(90));  // the run ends 2 s after the win
      Shot("win-new-best.png");
    }
    // Ends this run before the next pass rewrites save.dat in the same folder.
    run.reset();
  }
}

// The data folder starts empty and no best is written, so there is no earlier win to beat.
TEST_F(HudStatsTest, AFirstWinIsNoNewBest) {
  StartLevel1(false);
  WinByAutopilot();
  EXPECT_FALSE(GameGUISystem::Instance->Win.BadgeNewBest->activeSelf());
}
