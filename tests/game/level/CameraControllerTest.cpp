/*
 * Checks how the camera rig picks its place behind the ball: distance, height, walls, long gaps,
 * steering and teleports. Most tests put the rig somewhere by hand, run a single frame and read
 * the distance or target the controller worked out. Ground, ball and rig come from the ball
 * fixture and run on real physics.
 */
#include <gtest/gtest.h>

#include "BallFixture.h"
#include "engine/input/Input.h"

namespace {

class CameraControllerTest : public gametest::BallTest {
 protected:
  // One physics step with the rig standing at `at`, looking along +z.
  void StepFrom(engine::Vec3 at) {
    // The previous frame may have moved and turned the rig, so both are set anew for each step.
    rig->transform().SetPosition(at);
    rig->transform().SetRotation(engine::Quat(1, 0, 0, 0));
    Frame(0.02f);
  }
};

TEST_F(CameraControllerTest, KeepsTheDistanceWithinItsRangeAndTheHeightInItsBand) {
  Frame(0.02f);
  const float ballY = ball->transform().position().y;
  // 3 lies within the range and stays, 1 is raised to 2, 10 is cut to 4.
  const struct {
    float away, kept;
  } cases[] = {{3, 3}, {1, 2}, {10, 4}};
  for (const auto& c : cases) {
    StepFrom({0, ballY, -c.away});
    EXPECT_NEAR(rig->currentDistance(), c.kept, 1e-3f) << c.away;
    EXPECT_NEAR(rig->targetPosition().z, -c.kept, 1e-3f) << c.away;
    EXPECT_NEAR(rig->targetPosition().y, ballY + 2, 1e-3f) << "lifted into the band";
  }
  // Looking steeply down from above, the desired point lies above the band.
  rig->YOffset = {1, 2};
  // ballY + 2 was the lower edge of the band above; with this YOffset it is the upper one.
  rig->transform().SetPosition({0, ballY + 3.5f, -1});
  rig->transform().SetRotation(engine::math::LookRotation({0, -3.5f, 1}));
  Frame(0.02f);
  EXPECT_NEAR(rig->targetPosition().y, ballY + 2, 1e-3f) << "pulled down into the band";
}

TEST_F(CameraControllerTest, AWallPullsTheTargetInFrontOfIt) {
  auto& wall = engine->world().CreateObject("Wall");
  wall.transform().SetPosition({0, 0.5f, -1.5f});
  wall.AddComponent<engine::BoxCollider>().size = {10, 10, 0.1f};
  Frame(0.02f);
  StepFrom({0, 0.5f, -3});
  // The wall's near face is at -1.5 + 0.05 = -1.45, and the target keeps 0.2 in front of it:
  // -1.25.
  EXPECT_NEAR(rig->targetPosition().z, -1.45f + 0.2f, 0.01f);
}

TEST_F(CameraControllerTest, ABallFarAwaySnapsTheRigAtOnce) {
  Frame(0.02f);
  StepFrom({0, 0.5f, -3});
  const float kept = rig->currentDistance();
  // One frame must close the whole gap, with no easing.
  StepFrom({0, 0.5f, -16.5f});
  const engine::Vec3 ballAt = ball->transform().position();
  EXPECT_NEAR(rig->transform().position().z, ballAt.z - kept, 0.05f);
}

TEST_F(CameraControllerTest, SidewaysSteeringShiftsTheLookAndDecaysWithoutIt) {
  engine::Input::SetVirtualAxis("Horizontal", 1);
  Run(5.0f);
  EXPECT_NEAR(rig->horizontalLook(), 1.0f, 0.02f);
  engine::Input::SetVirtualAxis("Horizontal", 0);
  Run(5.0f);
  EXPECT_NEAR(rig->horizontalLook(), 0.0f, 0.02f);
}

TEST_F(CameraControllerTest, ATeleportPlacesTheRigBelowItByTheKeptDistance) {
  Frame(0.02f);
  StepFrom({0, 0.5f, -3});
  auto& pad = engine->world().CreateObject("Pad");
  pad.transform().SetPosition({5, 1, 5});
  rig->OnTeleported(pad.transform());
  // No frame runs after the call, so it places the rig itself: with a distance of 3 kept, y is 1 -
  // 3 = -2.
  EXPECT_NEAR(rig->transform().position().y, 1 - rig->currentDistance(), 1e-4f);
  EXPECT_NEAR(rig->transform().position().x, 5, 1e-4f);
  EXPECT_EQ(rig->transform().rotation(), engine::Quat(1, 0, 0, 0));
}

}  // namespace
