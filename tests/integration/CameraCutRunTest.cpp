// Level 1's camera cut at the bridge, played with "forward" held all the way.

#include <gtest/gtest.h>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/CameraSwitcher.h"
#include "game/level/PlayerController.h"

using namespace runtest;

TEST_F(GameRunTest, TheBallStandsStillWhileTheCutShowsThenRollsOnAsItWas) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 3600;
  o.inputScript = Script(R"([{"at": 0, "axis": "Vertical", "value": 1}])");
  Start(o);
  while (!Player::PlayerController::Instance) ASSERT_TRUE(run->Frame());
  auto& ball = *Player::PlayerController::Instance;
  auto* switcher = run->engine().world().FindObjectOfType<Camera::CameraSwitcher>();
  ASSERT_NE(switcher, nullptr);
  ASSERT_FALSE(switcher->Cameras.empty());
  const engine::GameObject& cut = switcher->Cameras[0].TargetCamera->gameObject();

  engine::Vec3 before(0);
  while (!cut.activeSelf()) {
    before = ball.body().velocity();
    ASSERT_TRUE(run->Frame()) << "the ball never reached the bridge";
    ASSERT_EQ(run->session().result(), app::AttemptResult::None);
  }
  ASSERT_GT(before.z, 3.0f) << "the ball was rolling at speed";

  const engine::Vec3 stoppedAt = ball.transform().position();
  int frames = 0;
  while (cut.activeSelf()) {
    EXPECT_LT(glm::length(ball.transform().position() - stoppedAt), 1e-3f) << "frame " << frames;
    EXPECT_EQ(ball.body().velocity(), engine::Vec3(0)) << "frame " << frames;
    ASSERT_TRUE(run->Frame());
    ++frames;
  }
  EXPECT_NEAR(frames, 2.5 * 60, 2) << "the cut lasts its 2.5 s";
  EXPECT_EQ(run->session().result(), app::AttemptResult::None) << "nothing is won behind the cut";
  // Given back as it was when the cut began, one physics step of steering at most before it.
  EXPECT_LT(glm::length(ball.body().velocity() - before), 0.3f);

  // Rolls on over the bridge; holding "forward" alone no longer wins the level.
  const float z = ball.transform().position().z;
  for (int i = 0; i < 120 && ball.transform().position().z < z + 5; ++i) ASSERT_TRUE(run->Frame());
  EXPECT_GT(ball.transform().position().z, z + 5);
}
