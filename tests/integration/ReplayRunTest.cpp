// Recorded runs played back: the kept fixtures of Level 1 and of an element-heavy level (enemies,
// a platform, a button and doors, a teleporter, crates) play to "matched" with the recorded
// outcome and final checksum, and every attempt of a run is kept as a replay that plays back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayStore.h"

namespace {

using runtest::GameRunTest;

class ReplayFixtureTest : public GameRunTest, public ::testing::WithParamInterface<const char*> {};

// When a change to the simulation is meant, the fixtures are recorded again (README, "Replays").
TEST_P(ReplayFixtureTest, PlaysBackToMatchedWithTheRecordedOutcome) {
  const std::string file = std::string(FERROLUNE_TEST_FIXTURES) + "/replays/" + GetParam();
  const Replays::LoadResult loaded = Replays::Load(file);
  ASSERT_TRUE(loaded) << file << ": " << loaded.error;
  const Replays::ReplayHeader& recorded = loaded.replay->header;

  app::Options o = Options();
  o.replay = file;
  o.report = (data / "report.json").string();
  Start(o);
  ASSERT_EQ(Play(), 0) << run->error();
  const auto report = Report();
  EXPECT_EQ(report["replay"], "matched");
  EXPECT_EQ(report["sceneName"], recorded.sceneName);
  EXPECT_EQ(report["result"], "won");
  EXPECT_EQ(report["points"], recorded.points);
  EXPECT_DOUBLE_EQ(report["levelTime"].get<double>(), recorded.levelTime);
  EXPECT_EQ(Replays::StateChecksum(), loaded.replay->finalChecksum());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReplayFixtureTest, ::testing::Values("level1.replay", "level9.replay", "level11.replay"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           const std::string name = param.param;
                           return name.substr(0, name.find('.'));
                         });

class ReplayRecordingTest : public GameRunTest {
 protected:
  // Plays the run's newest replay; its report.
  engine::OrderedJson PlayBackNewest() {
    const auto kept = Replays::ReplayStore(data).Recent();
    EXPECT_FALSE(kept.empty());
    if (kept.empty()) return {};
    app::Options p = Options();
    p.dataDir = data / "play";
    p.replay = kept.front().string();
    p.report = (data / "report.json").string();
    Start(p);
    EXPECT_EQ(Play(), 0) << run->error();
    return Report();
  }
};

class VaryingFrameTimeTest : public ReplayRecordingTest, public ::testing::WithParamInterface<int> {};

// The frame time of a window, varying frame by frame (1/90 to 1/24 s), the loading frames
// included: the playback steps the recorded times on a fixed-step run and matches. Level 3's
// platforms move from the frame the level is loaded; Level 11's rain drops every few frames of
// the frame count, which the load reached after another number of frames than the playback's.
TEST_P(VaryingFrameTimeTest, ARunWithAVaryingFrameTimePlaysBack) {
  app::Options o = Options();
  o.level = GetParam();
  o.autopilot = true;
  o.report = (data / "recorded.json").string();
  Start(o);
  std::uint32_t noise = 12345;
  do {
    noise = noise * 1664525u + 1013904223u;
    run->engine().SetNextFrameTime(1.0f / 90 + (1.0f / 24 - 1.0f / 90) * static_cast<float>(noise >> 8) / 16777216.0f);
  } while (run->Frame());
  ASSERT_EQ(run->Finish(), 0);
  const auto recorded = engine::OrderedJson::parse(std::ifstream(data / "recorded.json"));
  ASSERT_EQ(recorded["result"], "won");
  const auto played = PlayBackNewest();
  EXPECT_EQ(played["replay"], "matched");
  EXPECT_EQ(played["result"], "won");
  EXPECT_EQ(played["points"], recorded["points"]);
  EXPECT_EQ(played["levelTime"], recorded["levelTime"]);
}

INSTANTIATE_TEST_SUITE_P(Levels, VaryingFrameTimeTest, ::testing::Values(3, 11),
                         [](const ::testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

class PauseTest : public ReplayRecordingTest, public ::testing::WithParamInterface<int> {};

// A pause by key and a click on Resume: the window's sounds draw from the random source the
// enemies draw from (Level 7: seven enemies chasing with a force it draws), and the key stops
// the time in the middle of its frame, before the routines that move Level 9's platform. The
// playback clicks nothing: it skips the draws and takes the recorded time scales.
TEST_P(PauseTest, APauseAndAClickInTheRunPlayBack) {
  app::Options o = Options();
  o.level = GetParam();
  o.autopilot = true;
  o.inputScript = Script(GetParam() == 7 ? R"([{"at": 5.0, "key": "Escape"}, {"at": 6.0, "press": "ButtonResume"}])"
                                         : R"([{"at": 8.0, "key": "Escape"}, {"at": 9.5, "press": "ButtonResume"}])");
  o.report = (data / "recorded.json").string();
  Start(o);
  ASSERT_EQ(Play(), 0) << run->error();
  const auto recorded = engine::OrderedJson::parse(std::ifstream(data / "recorded.json"));
  const auto played = PlayBackNewest();
  EXPECT_EQ(played["replay"], "matched");
  EXPECT_EQ(played["result"], recorded["result"]);
  EXPECT_EQ(played["points"], recorded["points"]);
  EXPECT_EQ(played["levelTime"], recorded["levelTime"]);
}

INSTANTIATE_TEST_SUITE_P(Levels, PauseTest, ::testing::Values(7, 9),
                         [](const ::testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

// Two attempts, the first lost, the second restarted from the pause window: each is a replay
// of its own, and each plays back to its recorded outcome.
TEST_F(ReplayRecordingTest, EveryAttemptIsKeptAndPlaysBack) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 900;
  o.inputScript = Script(R"([
    {"at": 1.5, "axis": "Horizontal", "value": -1},
    {"at": 3.5, "axis": "Horizontal", "value": 0},
    {"at": 9.0, "press": "ButtonRestart"},
    {"at": 11.0, "axis": "Vertical", "value": 1},
    {"at": 12.0, "key": "Escape"},
    {"at": 13.0, "press": "ButtonRestart"}
  ])");
  Start(o);
  ASSERT_EQ(Play(), 0) << run->error();
  run.reset();
  std::vector<runtest::fs::path> kept = Replays::ReplayStore(data).Recent();
  std::reverse(kept.begin(), kept.end());  // oldest first
  ASSERT_EQ(kept.size(), 3u);  // lost, restarted, and the one the frame limit ended

  EXPECT_EQ(Replays::Load(kept[0]).replay->header.result, Replays::ReplayResult::Lost);
  EXPECT_EQ(Replays::Load(kept[1]).replay->header.result, Replays::ReplayResult::None);
  const char* const resultNames[] = {"none", "won", "lost"};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(kept[i].string());
    const Replays::LoadResult loaded = Replays::Load(kept[i]);
    ASSERT_TRUE(loaded) << loaded.error;
    app::Options p = Options();
    p.dataDir = data / ("play" + std::to_string(i));
    p.replay = kept[i].string();
    p.report = (data / "report.json").string();
    Start(p);
    ASSERT_EQ(Play(), 0) << run->error();
    const auto report = Report();
    EXPECT_EQ(report["replay"], "matched");
    EXPECT_EQ(report["result"], resultNames[static_cast<int>(loaded.replay->header.result)]);
    EXPECT_EQ(report["points"], loaded.replay->header.points);
  }
}

}  // namespace
