// Recorded runs played back: the kept fixtures of Level 1 and of an element-heavy level (enemies,
// a platform, a button and doors, a teleporter, crates) play to "matched" with the recorded
// outcome and final checksum, and every attempt of a run is kept as a replay that plays back.

#include <gtest/gtest.h>

#include <algorithm>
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
  EXPECT_EQ(Replays::BallChecksum(), loaded.replay->finalChecksum());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReplayFixtureTest, ::testing::Values("level1.replay", "level9.replay"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param).substr(0, 6); });

class ReplayRecordingTest : public GameRunTest {};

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
