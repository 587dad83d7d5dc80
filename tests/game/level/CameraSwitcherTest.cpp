#include <gtest/gtest.h>

#include "BallFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/level/CameraSwitcher.h"

namespace {

using Camera::CameraSwitcher;

// Built in a level's order: the switcher starts with the scene, the ball is spawned later.
class CameraSwitcherTest : public gametest::BallTest {
 protected:
  void BeforeBall() override {
    auto& cutObject = engine->world().CreateObject("Cut Camera");
    cut = &cutObject.AddComponent<engine::Camera>();
    cutObject.SetActive(false);
    switcher = &engine->world().CreateObject("Switcher").AddComponent<CameraSwitcher>();
    switcher->Cameras = {{cut, 1.0f, false}, {cut, 1.0f, true}};
    Frame(0.02f);
  }
  void SetUp() override {
    BallTest::SetUp();
    Frame(0.02f);
    body->SetVelocity({0, 0, 3});
    body->drag = 0;
  }
  // Frames until the cut camera hands the view back; false when it has not after 5 s.
  bool UntilTheCutEnds() {
    for (int i = 0; i < 250; ++i) {
      if (rig->gameObject().activeSelf()) return true;
      Frame(0.02f);
    }
    return false;
  }

  engine::Camera* cut = nullptr;
  CameraSwitcher* switcher = nullptr;
};

TEST_F(CameraSwitcherTest, ACutStopsTheWorldAndGivesEveryVelocityBack) {
  body->useGravity = false;
  ball->SetEnabled(false);  // no drag easing while we look at the velocity
  const engine::Vec3 before = body->velocity();
  switcher->SwitchCamera(0);
  EXPECT_FALSE(rig->gameObject().activeSelf());
  EXPECT_TRUE(cut->gameObject().activeSelf());
  EXPECT_EQ(body->velocity(), engine::Vec3(0));
  EXPECT_TRUE(body->IsSleeping());

  Run(0.9f);
  EXPECT_TRUE(cut->gameObject().activeSelf());
  Run(0.2f);
  EXPECT_TRUE(rig->gameObject().activeSelf());
  EXPECT_FALSE(cut->gameObject().activeSelf());
  EXPECT_NEAR(body->velocity().z, before.z, 0.05f);
}

// Held keys and joysticks neither push nor wake the ball during the cut; afterwards it rolls on
// with the velocity it had, its drag where it was.
TEST_F(CameraSwitcherTest, NoSteeringMovesTheBallDuringACut) {
  auto& touch = AddJoysticks();
  ball->MobileTouchInstance = touch;
  engine::Input::SetVirtualAxis("Vertical", 1);
  Run(1.0f);
  const engine::Vec3 before = body->velocity();
  const float drag = body->drag;
  ASSERT_GT(before.z, 3.5f);

  switcher->SwitchCamera(0);
  const engine::Vec3 stoppedAt = body->transform().position();
  touch.Right.Value = 1;  // as if a finger were still down
  for (int i = 0; i < 45; ++i) {
    Frame(0.02f);
    ASSERT_TRUE(cut->gameObject().activeSelf());
    EXPECT_EQ(ball->Input, engine::Vec2(0)) << "frame " << i;
    EXPECT_TRUE(body->IsSleeping()) << "frame " << i;
  }
  EXPECT_LT(glm::length(body->transform().position() - stoppedAt), 1e-4f);
  EXPECT_FLOAT_EQ(body->drag, drag);

  ASSERT_TRUE(UntilTheCutEnds());
  EXPECT_LT(glm::length(body->velocity() - before), 1e-3f);
  Run(0.5f);
  EXPECT_GT(body->velocity().z, before.z) << "steering is back";
}

TEST_F(CameraSwitcherTest, ACutStopsTheJoysticksAndLetsThemTakeInputAfterwards) {
  auto& touch = AddJoysticks();
  ball->MobileTouchInstance = touch;
  touch.Left.Value = 0.5f;
  touch.Right.Value = -1;
  switcher->SwitchCamera(0);
  EXPECT_FLOAT_EQ(touch.Left.Value, 0);
  EXPECT_FLOAT_EQ(touch.Right.Value, 0);
  EXPECT_FALSE(touch.TakeInput);
  Run(0.9f);
  EXPECT_FALSE(touch.TakeInput);
  Run(0.2f);
  EXPECT_TRUE(touch.TakeInput);
}

TEST_F(CameraSwitcherTest, AShowOnceCameraPlaysOnlyTheFirstTime) {
  // The first entry that uses a camera decides: entry 0 is not show-once, so both play.
  switcher->SwitchCamera(0);
  Run(1.1f);
  switcher->SwitchCamera(1);
  EXPECT_TRUE(cut->gameObject().activeSelf());
  Run(1.1f);

  auto& onceObject = engine->world().CreateObject("Once Camera");
  auto& once = onceObject.AddComponent<engine::Camera>();
  onceObject.SetActive(false);
  switcher->Cameras.push_back({&once, 1.0f, true});
  switcher->SwitchCamera(2);
  Run(1.1f);
  switcher->SwitchCamera(2);
  EXPECT_FALSE(onceObject.activeSelf());
  EXPECT_TRUE(rig->gameObject().activeSelf());
}

TEST_F(CameraSwitcherTest, AnIndexOutsideTheListStartsNoCut) {
  switcher->SwitchCamera(7);
  switcher->SwitchCamera(-1);
  EXPECT_TRUE(rig->gameObject().activeSelf());
  EXPECT_FALSE(cut->gameObject().activeSelf());
}

TEST_F(CameraSwitcherTest, OverlappingCutsEachRestoreTheirOwnSavedState) {
  body->useGravity = false;
  ball->SetEnabled(false);
  switcher->SwitchCamera(0);
  Run(0.5f);
  switcher->SwitchCamera(0);  // saves the zeros left by the first cut
  Run(0.6f);
  EXPECT_NEAR(body->velocity().z, 3, 0.05f) << "the first cut gave its velocity back";
  Run(0.5f);
  EXPECT_NEAR(body->velocity().z, 0, 0.05f) << "the second cut restored its zeros";
}

}  // namespace
