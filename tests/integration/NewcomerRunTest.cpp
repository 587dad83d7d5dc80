// The newcomer model (--autopilot --newcomer) plays like a first-time player with keys: every
// level must stay winnable for it within a few attempts, for each of five seeds.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "GameRunFixture.h"

using namespace runtest;

namespace {

// Levels 1 to 4 teach the game: a newcomer gets through each within 3 attempts; the later
// levels within 5.
int AttemptsFor(int level) { return level <= 4 ? 3 : 5; }

class NewcomerTest : public GameRunTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(NewcomerTest, WinsTheLevelWithinItsAttempts) {
  const auto [level, seed] = GetParam();
  if (level > BuildLevelCount()) GTEST_SKIP() << "the build has no level " << level;
  app::Options o = Options();
  o.level = level;
  o.autopilot = true;
  o.newcomer = true;
  o.seed = static_cast<std::uint64_t>(seed);
  o.attempts = AttemptsFor(level);
  o.frames = 60 * 60 * 10;  // ten minutes of game for all the attempts
  o.report = data / "report.json";
  Start(o);
  ASSERT_EQ(Play(), 0) << run->error();
  const auto report = Report();
  EXPECT_EQ(report["result"], "won") << "level " << level << ", seed " << seed << ", after " << report["attempts"]
                                     << " attempts; the ball ended at " << report["ball"]["position"];
  EXPECT_LE(report["attempts"].get<int>(), o.attempts);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, NewcomerTest,
                         ::testing::Combine(::testing::Range(1, 13), ::testing::Range(1, 6)),
                         [](const auto& p) {
                           return "Level" + std::to_string(std::get<0>(p.param)) + "Seed" +
                                  std::to_string(std::get<1>(p.param));
                         });

// --attempts: after each loss the level starts again, until the N-th loss ends the run; the
// report counts the attempts and gives the ball where the last one left it.
TEST_F(GameRunTest, TheAutopilotTriesAgainAfterALossUntilItsAttemptsAreUsed) {
  for (const bool newcomer : {false, true}) {
    SCOPED_TRACE(newcomer ? "newcomer" : "autopilot");
    app::Options o = Options();
    o.scene = FERROLUNE_TEST_FIXTURES "/autopilot/OffTheEdge.scene";
    o.autopilot = true;
    o.newcomer = newcomer;
    o.attempts = 3;
    o.frames = 60 * 120;
    o.report = data / "report.json";
    Start(o);
    ASSERT_EQ(Play(), 0) << run->error();
    EXPECT_LT(run->engine().clock().frameCount, *o.frames) << "the run ended with its last loss";
    const auto report = Report();
    EXPECT_EQ(report["result"], "lost");
    EXPECT_EQ(report["attempts"], 3);
    EXPECT_EQ(report["window"], "Lose");
    ASSERT_TRUE(report["ball"].is_object());
    EXPECT_LT(report["ball"]["position"][1].get<double>(), -1.0) << "fell";
    EXPECT_EQ(report["ball"]["velocity"].size(), 3u);
  }
}

}  // namespace
