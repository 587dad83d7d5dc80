// Bodies under gravity, drag, forces and constraints, against real Bullet.

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Math.h"

using namespace physicstest;
using engine::Vec3;

namespace {
// The length of one step in seconds. The expected values below are worked out from it, so it has
// to match what Step advances by.
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;
}  // namespace

TEST_F(PhysicsTest, BallOnATwentyDegreeSlopeRollsDownhillWithSolidSphereAcceleration) {
  engine::BoxCollider& slope = Ground({60, 1, 10});
  slope.transform().SetEulerAngles({0, 0, 20});
  const Vec3 up = slope.transform().up();
  const Vec3 g(0, -1, 0);
  // Takes from gravity's direction the part along the surface normal; what is left points down the
  // slope.
  const Vec3 downhill = glm::normalize(g - glm::dot(g, up) * up);
  ASSERT_NEAR(std::acos(up.y), glm::radians(20.0f), 1e-4f);
  // One radius along the normal, so the ball starts at the surface rather than falling onto it.
  engine::Rigidbody& ball = Ball("Ball", up * 0.5f);
  auto& log = ball.gameObject().AddComponent<EventLog>();
  Step(5);  // settle onto the surface
  float previous = glm::dot(ball.velocity(), downhill);
  const float start = previous;
  for (int i = 0; i < 50; ++i) {
    Step();
    const float along = glm::dot(ball.velocity(), downhill);
    EXPECT_GT(along, previous) << "step " << i;
    previous = along;
  }
  // A rolling solid sphere: a = 5/7 g sin 20°.
  const float expected = 5.0f / 7.0f * kG * std::sin(glm::radians(20.0f));
  // 50 steps last one second, so the gain in speed equals the acceleration, about 2.4 units per
  // second squared. Sliding without friction would give about 3.36, outside the 10 percent
  // allowed.
  EXPECT_NEAR((previous - start) / (50 * kDt), expected, 0.1f * expected);
  EXPECT_GT(glm::dot(ball.transform().position(), downhill), 0.5f);
  // Rolling keeps one unbroken contact.
  EXPECT_EQ(log.Kinds(), std::vector<std::string>{"CollisionEnter Ground"});
}

TEST_F(PhysicsTest, DragSlowsAGroundedBallByOnePlusDragTimesDtEachStep) {
  Ground();
  engine::Rigidbody& ball = Ball("Ball", {0, 0.5f, 0});
  Step(10);
  ball.drag = 5;
  ball.angularDrag = 5;  // spin slows alike, so the ball keeps rolling without slip
  ball.SetVelocity({4, 0, 0});
  // Rolling without slip needs a spin of speed over radius, 4 / 0.5 = 8, negative about z for
  // motion along +x. Otherwise friction would change the speed as well as drag.
  ball.SetAngularVelocity({0, 0, -4 / 0.5f});
  Step();
  for (int i = 0; i < 20; ++i) {
    const float before = ball.velocity().x;
    Step();
    // Drag divides the speed by 1 + 5 * 0.02 = 1.1 in each step, so 4 would become about 3.64.
    EXPECT_NEAR(ball.velocity().x, before / (1 + 5 * kDt), 2e-3f * before) << "step " << i;
  }
}

TEST_F(PhysicsTest, DragAppliesInTheAirAndGravityCanBeSwitchedOff) {
  engine::Rigidbody& ball = Ball("Ball", {0, 10, 0});
  ball.useGravity = false;
  ball.drag = 2;
  ball.SetVelocity({0, 0, 3});
  Step();
  // 3 / 1.04 is about 2.885.
  EXPECT_NEAR(ball.velocity().z, 3 / (1 + 2 * kDt), 1e-5f);
  EXPECT_FLOAT_EQ(ball.velocity().y, 0);
  ball.useGravity = true;
  ball.drag = 0;
  Step();
  // The fall starts from zero, so one step gives exactly one share of gravity, about -0.196.
  EXPECT_NEAR(ball.velocity().y, -kG * kDt, 1e-4f);
}

TEST_F(PhysicsTest, GravityDefaultsToEarthAndCanBeChanged) {
  EXPECT_EQ(engine::Physics::gravity(), Vec3(0, -9.81f, 0));
  engine::Rigidbody& ball = Ball("Ball", {0, 10, 0});
  // Replaces the whole vector: the ball gains 5 * 0.02 = 0.1 along z and nothing along y.
  engine::Physics::SetGravity({0, 0, 5});
  Step();
  EXPECT_NEAR(ball.velocity().z, 5 * kDt, 1e-5f);
  EXPECT_NEAR(ball.velocity().y, 0, 1e-6f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAndSpinAsTheirDefinitionsSay) {
  // A solid sphere of mass 2 and radius 0.5 has I = 2/5 m r^2 = 0.2.
  struct Case {
    // Force and Acceleration act over one step and so carry the factor kDt; Impulse and
    // VelocityChange act at once. Only Force and Impulse divide by mass or inertia: a push of 10
    // gives 0.1 as Force and 5 as Impulse.
    engine::ForceMode mode;
    float expectedDeltaV;     // for a push of 10 on a body of mass 2
    float expectedDeltaSpin;  // for a torque of 10
  } cases[] = {
      {engine::ForceMode::Force, 10 / 2.0f * kDt, 10 / 0.2f * kDt},
      {engine::ForceMode::Acceleration, 10 * kDt, 10 * kDt},
      {engine::ForceMode::Impulse, 10 / 2.0f, 10 / 0.2f},
      {engine::ForceMode::VelocityChange, 10, 10},
  };
  for (const bool torque : {false, true})
    for (const Case& c : cases) {
      engine::Rigidbody& rb = Ball("Body", {0, 10, 0});
      rb.mass = 2;
      rb.useGravity = false;
      // Damping would lower the spin between the two readings below, which expect the same value.
      rb.angularDrag = 0;
      Step();
      if (torque) {
        rb.AddTorque({0, 10, 0}, c.mode);
      } else {
        rb.AddForce({10, 0, 0}, c.mode);
      }
      const auto changed = [&] { return torque ? rb.angularVelocity().y : rb.velocity().x; };
      const float expected = torque ? c.expectedDeltaSpin : c.expectedDeltaV;
      Step();
      // The tolerance grows with the value, up to 0.05 for the spin of 50.
      EXPECT_NEAR(changed(), expected, 1e-3f * std::max(1.0f, expected)) << static_cast<int>(c.mode) << " " << torque;
      // Forces last one step only.
      Step();
      EXPECT_NEAR(changed(), expected, 1e-3f * std::max(1.0f, expected)) << static_cast<int>(c.mode) << " " << torque;
      // The next body is made at the same place and would collide with this one.
      world().DestroyImmediate(rb.gameObject());
    }
}

TEST_F(PhysicsTest, ForceAtAPointAlsoSpinsTheBody) {
  engine::Rigidbody& rb = Ball("Body", {0, 10, 0});
  rb.useGravity = false;
  rb.angularDrag = 0;
  Step();
  // The point is one unit along x from the centre. The body still gains the full 1 / 1 = 1 along
  // z, as if pushed through its centre, and the spin comes on top.
  rb.AddForceAtPosition({0, 0, 1}, {1, 10, 0}, engine::ForceMode::Impulse);
  Step();
  EXPECT_NEAR(rb.velocity().z, 1, 1e-4f);
  // Torque = r × F = (1,0,0) × (0,0,1) = (0,-1,0); a solid sphere of radius 0.5 has I = 0.1.
  EXPECT_NEAR(rb.angularVelocity().y, -10, 0.05f);
}

TEST_F(PhysicsTest, ConstraintsFreezeWorldAxes) {
  Ground();
  engine::Rigidbody& rb = Ball("Ball", {0, 3, 0});
  rb.constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
  rb.SetVelocity({1, 0, 0});
  // VelocityChange ignores inertia, so without the frozen rotation this would give a spin of 5.
  rb.AddTorque({0, 5, 0}, engine::ForceMode::VelocityChange);
  Step(10);
  EXPECT_FLOAT_EQ(rb.transform().position().y, 3);
  EXPECT_NEAR(rb.transform().position().x, 10 * kDt, 1e-4f);
  EXPECT_EQ(rb.angularVelocity(), Vec3(0));
  // Clearing the field between steps hands the body back to gravity.
  rb.constraints = engine::RigidbodyConstraints::None;
  Step(10);
  EXPECT_LT(rb.transform().position().y, 3);
}

TEST_F(PhysicsTest, SleepHoldsABodyUntilWokenAndSettingVelocityWakesIt) {
  engine::Rigidbody& rb = Ball("Ball", {0, 10, 0});
  Step();
  // Takes away the speed gained in the first step before the body is put to sleep.
  rb.SetVelocity({0, 0, 0});
  rb.Sleep();
  // Awake, the body would fall about 0.8 units in these 20 steps.
  Step(20);
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_NEAR(rb.transform().position().y, 10, 0.01f);
  rb.WakeUp();
  rb.SetVelocity({2, 0, 0});
  Step();
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_NEAR(rb.velocity().x, 2, 1e-4f);
  EXPECT_LT(rb.velocity().y, 0);
}

TEST_F(PhysicsTest, ABodyAtRestFallsAsleepAndAPushWakesIt) {
  Ground();
  engine::Rigidbody& rb = Ball("Ball", {0, 0.5f, 0});
  Step(200);
  EXPECT_TRUE(rb.IsSleeping());
  rb.AddForce({0, 0, 3}, engine::ForceMode::Impulse);
  // An impulse of 3 on mass 1 gives 3 units per second; the check asks only for more than 1, as
  // contact with the ground takes some of it.
  Step();
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_GT(rb.velocity().z, 1);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreGravityAndForces) {
  engine::Rigidbody& rb = Ball("Lift", {0, 2, 0});
  rb.isKinematic = true;
  rb.AddForce({0, 100, 0}, engine::ForceMode::Impulse);
  Step(10);
  EXPECT_EQ(rb.transform().position(), Vec3(0, 2, 0));
  rb.isKinematic = false;
  // The impulse given while kinematic must be dropped and not saved up: applied now, it would
  // throw the body upwards instead of letting it fall.
  Step(10);
  EXPECT_LT(rb.transform().position().y, 2);
}

TEST_F(PhysicsTest, BouncinessAndFrictionAreAveragedBetweenTheTwoSurfaces) {
  struct Case {
    float groundBounciness, ballBounciness;
    float friction;
    float minPeak, maxPeak;  // height the ball rises to again after a drop from 2
    // At friction 0.6 the crate stops after 3² / (2 * 0.6 * 9.81), about 0.76 units; without
    // friction it covers 3 * 2 = 6 in the 100 steps.
    float minSlide, maxSlide;  // how far a box slid at 3 units per second travels
  } cases[] = {
      {0, 0, 0.6f, 0.48f, 0.52f, 0.3f, 1.2f},
      // Restitution 0.8 on average: back up to 0.8² × 2 above the ground, plus the radius.
      {1, 0.6f, 0, 1.7f, 1.85f, 5.5f, 6.5f},
  };
  for (const Case& c : cases) {
    Start();
    engine::BoxCollider& ground = Ground();
    ground.material = {c.friction, c.groundBounciness};
    engine::Rigidbody& ball = Ball("Ball", {0, 2.5f, 0});
    ball.gameObject().GetComponent<engine::Collider>()->material = {c.friction, c.ballBounciness};
    engine::GameObject& crate = Object("Crate", {5, 0.5f, 0});
    auto& box = crate.AddComponent<engine::BoxCollider>();
    box.material = {c.friction, 0};
    auto& crateBody = crate.AddComponent<engine::Rigidbody>();
    Step(5);
    crateBody.SetVelocity({0, 0, 3});
    float peak = 0;
    bool falling = true;
    for (int i = 0; i < 100; ++i) {
      Step();
      const float y = ball.transform().position().y;
      // The peak counts only once the ball has turned upwards, or the drop height itself would be
      // taken for it.
      if (ball.velocity().y > 0) falling = false;
      if (!falling) peak = std::max(peak, y);
    }
    // Without a bounce there is no rise to measure, so the resting height, about 0.5, stands in
    // for the peak.
    if (c.ballBounciness == 0) peak = ball.transform().position().y;
    EXPECT_GE(peak, c.minPeak) << c.ballBounciness;
    EXPECT_LE(peak, c.maxPeak) << c.ballBounciness;
    EXPECT_GE(crate.transform().position().z, c.minSlide) << c.friction;
    EXPECT_LE(crate.transform().position().z, c.maxSlide) << c.friction;
  }
}
