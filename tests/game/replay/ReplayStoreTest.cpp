// The replays kept in the data folder: the last 20 runs, newest first; the best run of each
// level by the level's rule (a win, then the most points, then the shortest time).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/replay/ReplayStore.h"

namespace {

using namespace Replays;
namespace fs = std::filesystem;

// Builds the smallest replay these tests need: one default frame and one default ghost sample, so
// that neither list is empty. Tests vary only the scene, result, points and time, which are what
// the best-run rule looks at.
Replay AttemptOf(const std::string& scene, ReplayResult result, std::int32_t points, double time) {
  Replay r;
  r.header.gameVersion = "0.1.0";
  r.header.sceneName = scene;
  r.header.buildIndex = 1;
  r.header.result = result;
  r.header.points = points;
  r.header.levelTime = time;
  r.frames.resize(1);
  r.ghost.resize(1);
  return r;
}

// Gives each test its own folder under the system's temp path, named after the test and the
// process id, so that test processes running side by side do not share replays.
class ReplayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("ferrolune-replays-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left if it ended before TearDown; a
    // folder that does not exist is no error here.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST(ReplayBeatsTest, AWinThenMostPointsThenShortestTime) {
  const auto h = [](ReplayResult result, std::int32_t points, double time) {
    ReplayHeader header;
    header.result = result;
    header.points = points;
    header.levelTime = time;
    return header;
  };
  const auto won = ReplayResult::Won, lost = ReplayResult::Lost;
  // The first four rows are two pairs tried in both directions. The last row sets two equal
  // headers against each other: neither beats the other, so a tie leaves the earlier best in
  // place.
  const struct {
    ReplayHeader a, b;
    bool beats;
  } cases[] = {
      {h(won, 1, 50), h(lost, 20, -1), true},  {h(lost, 20, -1), h(won, 1, 50), false},
      {h(won, 5, 30), h(won, 4, 10), true},    {h(won, 4, 10), h(won, 5, 30), false},
      {h(won, 5, 20), h(won, 5, 30), true},    {h(won, 5, 30), h(won, 5, 30), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Beats(c.a, c.b), c.beats) << c.a.points << " " << c.a.levelTime;
}

TEST_F(ReplayStoreTest, KeepsTheLast20RunsNewestFirst) {
  ReplayStore store(dir);
  // Points run from 0 to 22 while file numbers start at 1, so the run with i points is number i +
  // 1. Of 23 runs the last 20 stay: numbers 4 to 23.
  for (int i = 0; i < 23; ++i) {
    const ReplayStore::Kept kept = store.Keep(AttemptOf("scenes/levels/Level 2.scene", ReplayResult::Lost, i, -1));
    ASSERT_TRUE(kept.problem.empty()) << kept.problem;
  }
  const auto recent = store.Recent();
  ASSERT_EQ(recent.size(), 20u);
  EXPECT_EQ(recent.front().filename(), "run-00000023.replay");
  EXPECT_EQ(recent.back().filename(), "run-00000004.replay");
  EXPECT_EQ(Load(recent.front()).replay->header.points, 22);
  // Run 3 is the newest one pushed out; its file must be gone from the disk, not just missing from
  // the list.
  EXPECT_FALSE(fs::exists(dir / "replays" / "run-00000003.replay"));
}

TEST_F(ReplayStoreTest, TheBestOfALevelIsReplacedOnlyWhenBeaten) {
  ReplayStore store(dir);
  const std::string level = "scenes/levels/Level 3.scene", other = "scenes/levels/Level 4.scene";
  EXPECT_FALSE(store.Keep(AttemptOf(level, ReplayResult::Lost, 9, -1)).best);  // a loss is never a best
  EXPECT_FALSE(store.HasBest(level));
  EXPECT_TRUE(store.Keep(AttemptOf(level, ReplayResult::Won, 4, 30)).best);
  // The kept best is 4 points in 30 s. The same points in 35 s are slower, and 3 points in 10 s
  // are fewer points despite the speed, so neither replaces it; 4 points in 25 s does.
  EXPECT_FALSE(store.Keep(AttemptOf(level, ReplayResult::Won, 4, 35)).best);
  EXPECT_FALSE(store.Keep(AttemptOf(level, ReplayResult::Won, 3, 10)).best);
  EXPECT_TRUE(store.Keep(AttemptOf(level, ReplayResult::Won, 4, 25)).best);
  EXPECT_TRUE(store.Keep(AttemptOf(other, ReplayResult::Won, 1, 90)).best);  // each level its own
  const auto best = store.LoadBest(level);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->header.points, 4);
  EXPECT_EQ(best->header.levelTime, 25);
  EXPECT_EQ(store.LoadBest(other)->header.levelTime, 90);
  EXPECT_FALSE(store.LoadBest("scenes/levels/Level 5.scene"));
}

// A best file that cannot be read is said, not shown; the next win takes its place.
TEST_F(ReplayStoreTest, AnUnreadableBestIsReplacedByTheNextWin) {
  ReplayStore store(dir);
  const std::string level = "scenes/levels/Level 3.scene";
  // Nothing has been kept yet, and fopen does not create missing folders, so the folder is made by
  // hand before the broken file is written.
  fs::create_directories(store.folder());
  std::FILE* f = std::fopen(store.BestPath(level).c_str(), "wb");
  std::fputs("this is no replay at all", f);
  std::fclose(f);
  std::string error;
  EXPECT_FALSE(store.LoadBest(level, &error));
  EXPECT_NE(error.find("not a replay file"), std::string::npos) << error;
  EXPECT_TRUE(store.Keep(AttemptOf(level, ReplayResult::Won, 1, 60)).best);
  EXPECT_TRUE(store.LoadBest(level));
}

// Samples lie one second apart and positions are blended linearly between them: 1.25 is a quarter
// of the way from (2, 0, 0) to (2, 4, 0), giving (2, 1, 0). Times -1 and 9 fall outside and take
// the first and the last sample.
TEST(GhostPoseTest, BetweenSamplesAndHeldAtTheEnds) {
  const std::vector<GhostSample> ghost = {{0, engine::Vec3(0), engine::Quat(1, 0, 0, 0)},
                                          {1, engine::Vec3(2, 0, 0), engine::Quat(1, 0, 0, 0)},
                                          {2, engine::Vec3(2, 4, 0), engine::Quat(1, 0, 0, 0)}};
  const struct {
    float time;
    engine::Vec3 at;
  } cases[] = {{-1, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1, {2, 0, 0}}, {1.25f, {2, 1, 0}}, {9, {2, 4, 0}}};
  for (const auto& c : cases) {
    engine::Vec3 p;
    engine::Quat q;
    ASSERT_TRUE(GhostPoseAt(ghost, c.time, p, q));
    EXPECT_EQ(p, c.at) << c.time;
  }
  engine::Vec3 p;
  engine::Quat q;
  // With no samples there is no pose to hold, so the call reports false.
  EXPECT_FALSE(GhostPoseAt({}, 0, p, q));
}

}  // namespace
