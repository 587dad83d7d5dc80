#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BallFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {

class PlayerControllerTest : public gametest::BallTest {
 protected:
  // A tagged sphere without a rigid body: it stays where it is put, and the ball has to roll into
  // it.
  engine::GameObject& Volume(const char* name, const char* tag, engine::Vec3 at, bool trigger) {
    auto& o = engine->world().CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    o.AddComponent<engine::SphereCollider>().isTrigger = trigger;
    return o;
  }
};

TEST_F(PlayerControllerTest, DragBrakesWithoutInputAndLetsGoAtFullSteering) {
  // Critically damped: 84 % of the way after 1 s, 99 % after 2 s.
  Run(2.0f);
  EXPECT_TRUE(ball->isGrounded());
  EXPECT_GT(body->drag, 4.8f);
  EXPECT_LE(body->drag, 5.0f);

  engine::Input::SetVirtualAxis("Vertical", 1);
  Run(2.0f);
  EXPECT_LT(body->drag, 0.2f);
  // The push follows the rig's heading (+z here), flattened.
  EXPECT_GT(body->velocity().z, 1.0f);
  EXPECT_NEAR(body->velocity().x, 0, 0.05f);
}

// Off the ground the drag eases towards DragClamp.y over DragFallSmoothTime, whatever the
// steering: a ball that leaves an edge rolls on freely.
TEST_F(PlayerControllerTest, InTheAirTheDragEasesTowardsItsAirValueOverTheFallTime) {
  // With an air value of 1.5 instead of zero, easing towards DragClamp.y can be told from a drag
  // that simply runs out.
  ball->DragClamp = {5, 1.5f};
  for (const float steering : {0.0f, 1.0f}) {
    SCOPED_TRACE(steering);
    // The previous pass left gravity off and the ball in the air, so each pass first puts it back
    // on the ground and brakes it.
    body->useGravity = true;
    body->transform().SetPosition({0, 0.5f, 0});
    engine::Input::SetVirtualAxis("Vertical", 0);
    Run(3.0f);  // braked on the ground, the smoothing at rest
    ASSERT_TRUE(ball->isGrounded());
    ASSERT_NEAR(body->drag, 5, 0.01f);

    // Without gravity or speed the ball hovers, and the ground ray, which grows with speed, stays
    // far too short to reach the floor from y = 6.
    body->useGravity = false;
    body->SetVelocity(engine::Vec3(0));
    body->transform().SetPosition({0, 6, 0});
    engine::Input::SetVirtualAxis("Vertical", steering);
    // Replays the smoothing beside the controller, from the same drag and with no velocity yet.
    // This holds because the 3 s on the ground brought the controller's own smoothing to rest.
    float expected = body->drag, velocity = 0;
    for (int frame = 0; frame < 20; ++frame) {  // 0.4 s
      Frame(0.02f);
      ASSERT_FALSE(ball->isGrounded());
      expected = engine::math::SmoothDamp(expected, 1.5f, velocity, ball->DragFallSmoothTime, 0.02f,
                                          Player::PlayerController::MAX_VELOCITY);
    }
    EXPECT_NEAR(body->drag, expected, 0.02f);
    EXPECT_LT(body->drag, 3.2f) << "most of the way within the fall time";
    Run(2.0f);
    EXPECT_NEAR(body->drag, 1.5f, 0.02f);
  }
}

// A force scaled by the input would give at most 8 x 0.1 x 0.5 s = 0.4, below the 0.5 asked for
// here. The Input field itself still keeps the raw 0.1.
TEST_F(PlayerControllerTest, AnyInputGivesTheFullForce) {
  engine::Input::SetVirtualAxis("Horizontal", 0.1f);
  Run(0.5f);
  const float slow = glm::length(body->velocity());
  engine::Engine::Current().RunFrame(0.02f);
  EXPECT_FLOAT_EQ(ball->Input.x, 0.1f);
  EXPECT_GT(slow, 0.5f) << "a small input still pushes with MoveForce";
}

// The physics steps of a frame answer that frame's input, not the last frame's, and the drag
// eases by the step: a long frame of several steps pushes and lets go as soon as a short one.
TEST_F(PlayerControllerTest, TheStepsOfAFrameSteerWithThatFramesInput) {
  body->transform().SetPosition({0, 5, 0});  // in the air: no friction
  body->useGravity = false;
  Run(1.0f);
  ASSERT_NEAR(glm::length(body->velocity()), 0, 1e-4f);
  engine::Input::SetVirtualAxis("Horizontal", 1);
  engine::Engine::Current().RunFrame(0.1f);  // five steps
  EXPECT_NEAR(glm::length(body->velocity()), ball->MoveForce * 0.1f, 0.05f) << "pushed in all five";
  engine::Input::SetVirtualAxis("Horizontal", 0);
  const engine::Vec3 before = body->velocity();
  engine::Engine::Current().RunFrame(0.1f);
  EXPECT_LE(glm::length(body->velocity()), glm::length(before) + 1e-4f) << "no push once let go";
}

TEST_F(PlayerControllerTest, SteeringPushesWithMoveForceAlongTheRigsFlattenedHeading) {
  auto& touch = AddJoysticks();
  rig->SetEnabled(false);  // hold the heading still
  body->useGravity = false;
  body->transform().SetPosition({0, 5, 0});  // in the air: no friction, and the drag stays 0
  // Input on both axes is brought to length 1 before the push, so each axis gets 8 / √2, about
  // 5.66, and a diagonal is no faster than a straight line.
  const float diagonal = 8 / std::sqrt(2.0f);
  const struct Case {
    const char* what;
    engine::Vec3 rigEuler;
    float joystick, horizontal, vertical;
    // Looking straight down, the heading has no flat part left and forward input pushes nowhere,
    // while the rig's right still lies flat and sideways input keeps its full 8.
    engine::Vec3 push;  // velocity gained per second
  } cases[] = {
      {"ahead", {0, 0, 0}, 0, 0, 1, {0, 0, 8}},
      {"rig turned right", {0, 90, 0}, 0, 0, 1, {8, 0, 0}},
      {"diagonal input", {0, 0, 0}, 0, 1, 1, {diagonal, 0, diagonal}},
      {"joystick and axis add up, the force does not", {0, 0, 0}, 1, 1, 0, {8, 0, 0}},
      {"rig looking steeply down", {80, 0, 0}, 0, 0, 1, {0, 0, 8}},
      {"rig looking straight down", {90, 0, 0}, 0, 0, 1, {0, 0, 0}},
      {"rig looking straight down, sideways", {90, 0, 0}, 0, 1, 0, {8, 0, 0}},
  };
  for (const Case& c : cases) {
    rig->transform().SetRotation(engine::math::Euler(c.rigEuler));
    touch.Left.Value = c.joystick;
    engine::Input::SetVirtualAxis("Horizontal", c.horizontal);
    engine::Input::SetVirtualAxis("Vertical", c.vertical);
    body->drag = 0;
    body->SetVelocity(engine::Vec3(0));
    Frame(0.02f);  // takes the input
    EXPECT_FLOAT_EQ(ball->Input.x, c.joystick + c.horizontal) << c.what;
    // Measured after the frame that takes the new input, so the gain over the next 0.5 s belongs
    // to this case alone; dividing by 0.5 turns it into a gain per second.
    const engine::Vec3 before = body->velocity();
    Run(0.5f);
    const engine::Vec3 push = (body->velocity() - before) / 0.5f;
    EXPECT_NEAR(glm::length(push - c.push), 0, 0.05f) << c.what;
  }
}

// Joystick and axis add up to 2, beyond the 1 of a single control. The drag must treat that as
// full steering and still let go.
TEST_F(PlayerControllerTest, JoysticksAtFullSteeringLetTheDragGo) {
  auto& touch = AddJoysticks();
  touch.Left.Value = 1;
  engine::Input::SetVirtualAxis("Horizontal", 1);
  Run(1.0f);
  EXPECT_TRUE(ball->isGrounded());
  EXPECT_FLOAT_EQ(ball->Input.x, 2);
  EXPECT_LT(body->drag, 0.1f);
}

TEST_F(PlayerControllerTest, TheGroundRayGrowsWithTheBallsSpeed) {
  body->useGravity = false;
  // Hovering with the collider's bottom 1 above the ground: the ray starts 1.05 up and is
  // 0.1 + 0.1 × speed long.
  const struct {
    // Speed 5 gives a ray of 0.6, short of the 1.05 down to the floor; speed 20 gives 2.1 and
    // reaches it. The motion is level, so it is the speed itself that counts and not the fall.
    float speed;
    bool grounded;
  } cases[] = {{0, false}, {5, false}, {20, true}};
  for (const auto& c : cases) {
    body->transform().SetPosition({0, 1.5f, 0});
    body->SetVelocity({c.speed, 0, 0});
    Frame(0.02f);
    EXPECT_EQ(ball->isGrounded(), c.grounded) << "speed " << c.speed;
  }
}

TEST_F(PlayerControllerTest, AGemGivesOnePointOnceAndShrinksAwayOnRealTime) {
  // Sum and number of calls are kept apart, so one event worth two points cannot pass for two
  // events of one.
  int points = 0, calls = 0;
  ball->OnReceivePoint += [&](std::int32_t p) {
    points += p;
    ++calls;
  };
  auto& gem = Volume("Gem", "Gem", {0, 0.5f, 1.2f}, true);
  engine::Ref<engine::GameObject> gemRef = gem;
  engine::Input::SetVirtualAxis("Vertical", 1);
  for (int i = 0; i < 200 && calls == 0; ++i) Frame(0.02f);
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(points, 1);
  EXPECT_FALSE(gem.GetComponent<engine::SphereCollider>()->enabled());

  // At a tenth of the speed these frames hold 0.032 s of game time, too little for a shrink that
  // ran on the scaled clock.
  engine::Time::SetTimeScale(0.1f);
  for (int i = 0; i < 16; ++i) Frame(0.02f);  // 0.32 s of real time
  // The gem is switched off, not destroyed: the reference must still hold.
  ASSERT_TRUE(gemRef);
  EXPECT_FALSE(gem.activeSelf());
  EXPECT_EQ(gem.transform().localScale(), engine::Vec3(0));
  EXPECT_EQ(calls, 1);
}

// The Death tag decides, not the kind of contact: an overlap with a trigger and a hit on a solid
// collider both raise OnLose.
TEST_F(PlayerControllerTest, DeathKillsAsATriggerAndAsASolid) {
  for (bool trigger : {true, false}) {
    int losses = 0;
    ball->OnLose += [&] { ++losses; };
    auto& death = Volume("Spikes", "Death", {0, 0.5f, 1.3f}, trigger);
    engine::Input::SetVirtualAxis("Vertical", 1);
    for (int i = 0; i < 200 && losses == 0; ++i) Frame(0.02f);
    EXPECT_GE(losses, 1) << (trigger ? "trigger" : "solid");
    engine->world().DestroyImmediate(death);
    engine::Input::SetVirtualAxis("Vertical", 0);
  }
}

// The game manager's lose handler, subscribed first, marks the death; a "Death" contact after
// a win is none, and the ball stays as it is.
TEST_F(PlayerControllerTest, TheDeathReactionLeavesADriftingTriggerAndAWonBallAsItIs) {
  Frame(0.02f);
  ball->HasWon = true;
  ball->OnLose.Invoke();
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(ball->gameObject().GetComponent<engine::SphereCollider>()->isTrigger);

  ball->HasWon = false;
  ball->IsDead = true;
  ball->OnLose.Invoke();
  EXPECT_FLOAT_EQ(body->drag, 1);
  EXPECT_FALSE(body->useGravity);
  EXPECT_TRUE(ball->gameObject().GetComponent<engine::SphereCollider>()->isTrigger);
}

TEST_F(PlayerControllerTest, AnImpactShakesTheCameraByItsStrength) {
  ball->SoundController->Sounds.resize(2);
  body->transform().SetPosition({0, 5.5f, 0});
  Frame(0.02f);
  // Sampled before each frame, so when the loop ends it holds the speed the ball took into the
  // impact; the velocity read afterwards would be the one left over from it.
  float fastest = 0;
  for (int i = 0; i < 100 && shaker->trauma() == 0; ++i) {
    fastest = std::max(fastest, glm::length(body->velocity()));
    Frame(0.02f);
  }
  // Falling 5 units: about 9.9 units per second, strength 0.99, trauma ≈ 0.099 less one frame's decay.
  EXPECT_NEAR(shaker->trauma(), std::min(0.1f * fastest * 0.1f, 0.3f), 0.02f);
  // The impact sound: 0.3 × strength, full volume from a relative speed of 33.3 on.
  EXPECT_NEAR(ball->SoundController->AudioSource->volume, std::clamp(0.3f * 0.1f * fastest, 0.0f, 1.0f), 0.02f);
}

TEST_F(PlayerControllerTest, WonOrDeadBallsTakeNoInput) {
  engine::Input::SetVirtualAxis("Vertical", 1);
  Frame(0.02f);
  EXPECT_FLOAT_EQ(ball->Input.y, 1);
  // The axis stays at 1, so a zero Input shows that it is cleared and not just left unread.
  ball->HasWon = true;
  Frame(0.02f);
  EXPECT_EQ(ball->Input, engine::Vec2(0));
}

}  // namespace
