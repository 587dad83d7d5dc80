/*
 * Tests a rain of pooled gems, the collector that catches them for the ball, and the goal that
 * appears once the rain is over. Rain builds the floor, goal, collector and spawner; the tests
 * then step frames and read the spawner's index, its pool and the goal. Two clocks matter: gems
 * drop by frame count, while the look-up of the ball follows game time. Tests that need catches
 * therefore add a ball and run past the first look-up before they count on the collector.
 */
#include <limits>
#include <string>
#include <vector>

#include "LevelsFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ingame/GameGUISystem.h"
#include "game/scripted/Level11GemCollector.h"
#include "game/scripted/Level11Spawner.h"

namespace levelstest {
namespace {

using Scenes::Levels::Level11Spawner;

constexpr int kCollectorLayer = 13;

// Rain sets both pointers, so it must run before a test reads them. The spawn area is given as
// least x, greatest x, least z, greatest z.
class GemRainTest : public LevelsTest {
 protected:
  // The rain over a floor, with its goal and its collector parked far below.
  Level11Spawner& Rain(Scenes::Levels::SpawnPosition where = {-4, 4, -3, 3}) {
    StaticBox("Floor", {0, -0.5f, 0}, {30, 1, 30}, elementstest::kGroundLayer);
    goal = &Object("Goal");
    collector = &FloatingSphere("Collector", {0, -40, 0}, kCollectorLayer, 1.15f);
    // A kinematic body is not pulled down by gravity, so the collector stays parked until its
    // transform is moved.
    collector->GetComponent<engine::Rigidbody>()->isKinematic = true;
    collector->AddComponent<Scenes::Levels::Level11GemCollector>();
    auto& rain = Object("Gem Rain").AddComponent<Level11Spawner>();
    rain.Prefab = {Template("prefabs/RainGem.prefab"), Template("prefabs/RainGemLilac.prefab")};
    rain.SpawnPos = where;
    rain.GemCollectorTrigger = collector->transform();
    rain.FinishObject = *goal;
    return rain;
  }

  engine::GameObject* goal = nullptr;
  engine::GameObject* collector = nullptr;
};

TEST_F(GemRainTest, TheGoalAppearsFortyFramesAfterTheFiftiethGem) {
  // No ball is placed in this test, so the collector stays far below and every gem is left lying
  // for the final count.
  Level11Spawner& rain = Rain();
  Frame();
  EXPECT_FALSE(goal->activeSelf());
  ASSERT_EQ(rain.cachedObjects().size(), 50u);
  for (const auto& gem : rain.cachedObjects()) EXPECT_FALSE(gem->activeSelf());

  std::vector<std::int64_t> drops;
  std::int64_t finishedOn = -1;
  // Fifty drops 40 frames apart and one last interval need about 2040 frames; the limit of 2200
  // ends the loop if the rain never finishes.
  for (int frame = 0; frame < 2200 && finishedOn < 0; ++frame) {
    // The index moves on with each drop, so comparing it before and after a frame tells on which
    // frame a gem fell.
    const std::int32_t before = rain.currentIndex();
    Frame();
    if (rain.currentIndex() != before) drops.push_back(engine::Time::frameCount());
    if (rain.finished()) finishedOn = engine::Time::frameCount();
    // Checked on each frame, so a goal that shows too early or too late fails on the very frame
    // where it happens.
    EXPECT_EQ(goal->activeSelf(), finishedOn >= 0) << "frame " << engine::Time::frameCount();
  }
  ASSERT_EQ(drops.size(), 50u);
  for (const std::int64_t frame : drops) EXPECT_EQ(frame % 40, 0) << frame;
  for (std::size_t i = 1; i < drops.size(); ++i) EXPECT_EQ(drops[i] - drops[i - 1], 40);
  EXPECT_EQ(finishedOn, drops.back() + 40);
  EXPECT_TRUE(goal->activeSelf());
  EXPECT_FALSE(collector->activeSelf());
  // Uncaught gems stay where they fell.
  int lying = 0;
  for (const auto& gem : rain.cachedObjects()) lying += gem->activeSelf() ? 1 : 0;
  EXPECT_EQ(lying, 50);
}

TEST_F(GemRainTest, GemsKeepDroppingWhileTheGameStandsStillAndHangUntilPhysicsRuns) {
  Level11Spawner& rain = Rain({-3, 5, -2, 4});
  rain.FrameCountMod = 5;
  Frame();
  engine::Time::SetTimeScale(0);
  // Thirty frames hold six multiples of 5, so at least five drops are due although game time
  // stands still. Physics does not step, and each gem stays at its spawn height of 10.
  for (int frame = 0; frame < 30; ++frame) Frame();
  ASSERT_GE(rain.currentIndex(), 5);
  for (std::int32_t i = 0; i < rain.currentIndex(); ++i) {
    const engine::Vec3 p = rain.cachedObjects()[static_cast<std::size_t>(i)]->transform().position();
    EXPECT_FLOAT_EQ(p.y, 10) << "gem " << i;
    EXPECT_GE(p.x, -3);
    EXPECT_LE(p.x, 5);
    EXPECT_GE(p.z, -2);
    EXPECT_LE(p.z, 4);
  }
  engine::Time::SetTimeScale(1);
  // Half a second of free fall at 9.81 is about 1.2 units, enough to bring the first gem from 10
  // to below 9.
  Run(0.5f);
  EXPECT_LT(rain.cachedObjects()[0]->transform().position().y, 9);
}

// Look-ups come at about 1, 2 and 3 s. The ball arrives at 2.5 s, is still unnoticed at 2.95 s and
// has the collector by 3.55 s.
TEST_F(GemRainTest, ABallThatComesLateGetsTheCollectorAtTheFirstCheckAfterIt) {
  Rain();
  Run(2.5f);
  EXPECT_EQ(collector->transform().parent(), nullptr);
  Player::PlayerController& ball = Ball({2, 0.5f, 1});
  Run(0.45f);
  EXPECT_EQ(collector->transform().parent(), nullptr) << "checked once a second";
  Run(0.6f);
  EXPECT_EQ(collector->transform().parent(), &ball.transform());
  const engine::Vec3 offset = collector->transform().position() - ball.transform().position();
  EXPECT_LT(glm::length(offset), 1e-4f) << "it sits on the ball and rolls along";
}

// Each gem the collector touches is one point for the game manager, shown on the HUD, and is
// gone; the ball's own point event is not involved.
TEST_F(GemRainTest, EveryGemTheCollectorTouchesIsAPoint) {
  System::GameManager& manager = Manager();
  auto& hud = Object("GameGUI");
  // Inactive while it is put together, so the HUD does not start before its points text is
  // assigned.
  hud.SetActive(false);
  auto& gui = hud.AddComponent<GUI::Game::GameGUISystem>();
  gui.Main.TextPoints = Object("TextPoints").AddComponent<engine::Text>();
  gui.Main.TextPoints->text = "0";
  hud.SetActive(true);
  // An area of no size drops each gem at x 0, z 0, straight above the ball, so catches do not
  // depend on the random source.
  Level11Spawner& rain = Rain({0, 0, 0, 0});
  rain.FrameCountMod = 30;
  Player::PlayerController& ball = Ball({0, 0.5f, 0}, true);
  int ballPoints = 0;
  ball.OnReceivePoint += [&](std::int32_t) { ++ballPoints; };
  Run(1.1f);
  ASSERT_EQ(collector->transform().parent(), &ball.transform());

  Run(2.0f);
  int caught = 0;
  // A gem that has dropped and is inactive was caught. The count stops at the current index
  // because gems still waiting in the pool are inactive too.
  for (std::int32_t i = 0; i < rain.currentIndex(); ++i) caught += rain.cachedObjects()[static_cast<std::size_t>(i)]->activeSelf() ? 0 : 1;
  EXPECT_GE(caught, 2);
  EXPECT_EQ(manager.Points, caught);
  EXPECT_EQ(gui.Main.TextPoints->text, std::to_string(caught));
  EXPECT_EQ(ballPoints, 0);
}

// The count starts one below the 32-bit limit: the first caught gem reaches it, and later ones
// must leave it there instead of overflowing.
TEST_F(GemRainTest, PointsAtTheirLimitStayThere) {
  System::GameManager& manager = Manager();
  manager.Points = std::numeric_limits<std::int32_t>::max() - 1;
  Level11Spawner& rain = Rain({0, 0, 0, 0});
  rain.FrameCountMod = 30;
  Ball({0, 0.5f, 0}, true);
  Run(3.1f);
  ASSERT_GE(rain.currentIndex(), 3);
  EXPECT_EQ(manager.Points, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace levelstest
