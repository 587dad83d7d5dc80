/*
 * Tests the texts of the ending: the clock of total time played, the name of the next level and
 * the points total. EndText writes a save record, makes three labels reading "authored" and hands
 * them to a disabled component; a test then enables it and steps frames or fires events. A label
 * that still reads "authored" has therefore not been touched by the component. The clock's format
 * is also tested directly, without a save or any frames.
 */
#include <filesystem>
#include <string>

#include "LevelsFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/WorldText.h"
#include "game/scripted/Level10EndText.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveFileDecoder.h"

namespace levelstest {
namespace {

using Scenes::Levels::Level10EndText;

// The label pointers are null until EndText runs and are replaced by each further call, so a test
// that loops over records reads the labels of its current round.
class EndingTest : public LevelsTest {
 protected:
  // The texts over a save holding this record, switched off as the level starts them.
  Level10EndText& EndText(const std::string& record) {
    savetest::WriteFile(dataDir / "save.dat", savetest::EncodeSaveText(record));
    auto& board = Object("Board");
    time = &Label("Time");
    points = &Label("Points");
    next = &Label("Continue");
    auto& end = board.AddComponent<Level10EndText>();
    // Disabled before a frame has run, so the test alone decides when the ending begins.
    end.SetEnabled(false);
    end.TextTimePlayed = *time;
    end.TextPointsCollected = *points;
    end.TextContinueLevelName = *next;
    return end;
  }
  engine::WorldText& Label(const std::string& name) {
    auto& text = Object(name).AddComponent<engine::WorldText>();
    text.text = "authored";
    return text;
  }

  engine::WorldText* time = nullptr;
  engine::WorldText* points = nullptr;
  engine::WorldText* next = nullptr;
};

// The saved 3909.7 s lose their fraction: 3909 = 1 x 3600 + 5 x 60 + 9, shown as 01:05:09.
TEST_F(EndingTest, TheClockShowsTheSavedTimeASecondAfterTheEndingAndTicksEverySecondOfGameTime) {
  Level10EndText& end = EndText(R"({"TotalTime": 3909.7})");
  Run(2);
  EXPECT_EQ(time->text, "authored") << "nothing starts before the ending";

  end.SetEnabled(true);
  Frame();
  // 0.9 s stays short of the one-second delay and the further 0.12 s passes it. The small surplus
  // keeps later one-second steps clear of the tick's edge.
  Run(0.9f);
  EXPECT_EQ(time->text, "authored");
  Run(0.12f);
  EXPECT_EQ(time->text, "Total time:  01:05:09");
  Run(1);
  EXPECT_EQ(time->text, "Total time:  01:05:10");

  engine::Time::SetTimeScale(0);
  Run(3);
  EXPECT_EQ(time->text, "Total time:  01:05:10") << "the clock halts with the game";
  // The three halted seconds are not made up afterwards: one second of running time moves the
  // clock from :10 to :11 only.
  engine::Time::SetTimeScale(1);
  Run(1);
  EXPECT_EQ(time->text, "Total time:  01:05:11");
}

TEST_F(EndingTest, TheClockShowsTheHoursOfADay) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // Whole days are dropped: 25 hours show as 01:00:00, and two days and 61 seconds as 00:01:01.
  for (const Case test : {Case{0, "Total time:  00:00:00"}, Case{59, "Total time:  00:00:59"},
                          Case{3909, "Total time:  01:05:09"}, Case{86399, "Total time:  23:59:59"},
                          Case{25 * 3600, "Total time:  01:00:00"}, Case{48 * 3600 + 61, "Total time:  00:01:01"}})
    EXPECT_EQ(Level10EndText::TimePlayedText(test.seconds), test.text) << test.seconds;
}

// A save from elsewhere may hold any total: a negative one starts the clock at 00:00:00, a huge
// one wraps within the day as any other (and never overflows on the way). The save holds a
// 32-bit float: 1e20 is read as 100000002004087734272 s.
TEST_F(EndingTest, TheClockOfANegativeOrHugeSavedTimeStartsWithinTheDay) {
  struct Case {
    const char* record;
    const char* first;
    const char* second;
  };
  // Each record is read at the first showing and one tick later. 9223372036854775808 is one more
  // than a signed 64-bit integer can hold; its remainder by 86400 is 55808, or 15:30:08. 86399.9
  // is cut to the day's last second, so its next tick wraps to 00:00:00.
  for (const Case test : {Case{R"({"TotalTime": -94.5})", "Total time:  00:00:00", "Total time:  00:00:01"},
                          Case{R"({"TotalTime": -1e300})", "Total time:  00:00:00", "Total time:  00:00:01"},
                          Case{R"({"TotalTime": 1e20})", "Total time:  07:04:32", "Total time:  07:04:33"},
                          Case{R"({"TotalTime": 9223372036854775808.0})", "Total time:  15:30:08", "Total time:  15:30:09"},
                          Case{R"({"TotalTime": 86399.9})", "Total time:  23:59:59", "Total time:  00:00:00"}}) {
    Level10EndText& end = EndText(test.record);
    end.SetEnabled(true);
    Frame();
    Run(1.02f);
    EXPECT_EQ(time->text, test.first) << test.record;
    Run(1);
    EXPECT_EQ(time->text, test.second) << test.record;
    // The component of this round is removed before the next is built, so an earlier clock does
    // not run on beside it.
    engine::Destroy(end.gameObject());
    Frame();
  }
  EXPECT_EQ(Level10EndText::TimePlayedText(-1), "Total time:  00:00:00");
}

TEST_F(EndingTest, TheNextLevelIsNamedWithoutFolderAndExtension) {
  Level10EndText& end = EndText("{}");
  // The current scene is static state, so it is set here rather than taken from whatever ran
  // before; scene 1 is then the next one.
  System::LoadingSystem::CurrentScene = 0;
  end.SetEnabled(true);
  Frame();
  const std::string path = engine->scenes().PathOf(1);
  EXPECT_EQ(next->text, "Continue to " + std::filesystem::path(path).stem().string());
  // The line above follows the engine's scene list; this one pins the actual words, so a wrong
  // path in that list cannot satisfy both.
  EXPECT_EQ(next->text, "Continue to Level 1");
}

// The save written at the portal already holds the attempt's points: they are counted once.
TEST_F(EndingTest, ThePointsTextCountsTheAttemptsPointsOnceAndWaitsForAPoint) {
  System::GameManager& manager = Manager();
  Player::PlayerController& ball = Ball({0, 0.5f, 0});
  // The 9 points held when the text is enabled are already within the saved 40. At 10 points the
  // total is 40 + (10 - 9) = 41; adding all ten would show 50.
  manager.Points = 9;
  Level10EndText& end = EndText(R"({"TotalPoints": 40})");
  end.SetEnabled(true);
  Run(1.5f);
  EXPECT_EQ(points->text, "authored");

  manager.Points = 10;
  ball.OnReceivePoint.Invoke(1);
  EXPECT_EQ(points->text, "Total points: 41");
  manager.Points = 11;
  ball.OnReceivePoint.Invoke(1);
  EXPECT_EQ(points->text, "Total points: 42");
}

}  // namespace
}  // namespace levelstest
