// Transforms and bodies kept in step both ways: kinematic moves, teleports, parenting.

#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"

using namespace physicstest;
using engine::Vec3;

namespace {
// A kinematic platform: a 4 x 0.5 x 4 box whose top is at the object's height.
engine::Rigidbody& MakePlatform(engine::GameObject& go) {
  auto& box = go.AddComponent<engine::BoxCollider>();
  box.size = {4, 0.5f, 4};
  box.center = {0, -0.25f, 0};
  auto& rb = go.AddComponent<engine::Rigidbody>();
  rb.isKinematic = true;
  return rb;
}

engine::Rigidbody& MakeCrate(engine::GameObject& go) {
  go.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
  return go.AddComponent<engine::Rigidbody>();
}
}  // namespace

TEST_F(PhysicsTest, AKinematicPlatformMovedWithMovePositionCarriesARestingBox) {
  engine::GameObject& platformObject = Object("Platform", {0, 1, 0});
  engine::Rigidbody& platform = MakePlatform(platformObject);
  engine::GameObject& crateObject = Object("Crate", {0, 1.5f, 0});
  engine::Rigidbody& crate = MakeCrate(crateObject);
  Step(60);  // the crate settles, maybe falls asleep
  ASSERT_NEAR(crate.transform().position().y, 1.5f, 0.02f);

  // Sideways at 1 unit per second for 2 s, then up by 1 over 1 s, then down by 1 over 0.5 s.
  Vec3 p(0, 1, 0);
  for (int i = 0; i < 100; ++i) {
    p.x += 0.02f;
    platform.MovePosition(p);
    Step();
    EXPECT_EQ(platform.transform().position(), p);  // carried out at the step
  }
  EXPECT_NEAR(crate.transform().position().x, 2, 0.15f);
  EXPECT_NEAR(crate.velocity().x, 1, 0.1f);
  for (int i = 0; i < 50; ++i) {
    p.y += 0.02f;
    platform.MovePosition(p);
    Step();
  }
  EXPECT_NEAR(crate.transform().position().y, 2.5f, 0.03f);
  for (int i = 0; i < 25; ++i) {
    p.y -= 0.04f;
    platform.MovePosition(p);
    Step();
  }
  Step(30);
  EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(crate.transform().position().x - p.x, 0, 0.3f);  // still on board
}

TEST_F(PhysicsTest, BodiesParentedToAMovingPlatformMoveWithIt) {
  engine::GameObject& platformObject = Object("Platform", {0, 1, 0});
  engine::Rigidbody& platform = MakePlatform(platformObject);
  // A kinematic part riding on the platform follows it exactly.
  engine::GameObject& cap = Object("Cap", {1, 1.25f, 1}, &platformObject.transform());
  cap.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  cap.AddComponent<engine::Rigidbody>().isKinematic = true;
  // A simulated rider parented to it, the way riders are taken on board, keeps its place
  // on the deck: carried through contact, not moved twice.
  engine::Rigidbody& rider = Ball("Rider", {-1, 1.5f, -1});
  Step(30);
  rider.transform().SetParent(&platformObject.transform(), true);
  const Vec3 riderLocal = rider.transform().localPosition();
  for (int i = 1; i <= 100; ++i) {
    platform.MovePosition({0.02f * static_cast<float>(i), 1, 0});
    Step();
  }
  EXPECT_NEAR(cap.transform().position().x, 3, 1e-4f);
  EXPECT_NEAR(cap.GetComponent<engine::Rigidbody>()->position().x, 3, 1e-4f);
  EXPECT_NEAR(rider.transform().position().x, 1, 0.05f);
  EXPECT_NEAR(rider.transform().localPosition().x, riderLocal.x, 0.05f);

  // Moved by code, the platform takes its children along at once, rider included.
  platformObject.transform().SetPosition({10, 1, 0});
  Step();
  EXPECT_NEAR(rider.transform().position().x, 9, 0.2f);
  EXPECT_NEAR(cap.transform().position().x, 11, 1e-4f);
}

// A rider's drag brakes it towards rest on the deck, not in the world: a ball with the hard
// braking drag of a player's ball that lets go stays where it was put on a travelling deck,
// through the start, the run and the stop of the leg; left at the scene root, it slides off.
TEST_F(PhysicsTest, ADraggedRiderComesToRestOnTheDeckNotInTheWorld) {
  for (const bool aboard : {true, false}) {
    SCOPED_TRACE(aboard ? "parented to the deck" : "at the scene root");
    Start();
    engine::GameObject& platformObject = Object("Platform", {0, 1, 0});
    engine::Rigidbody& platform = MakePlatform(platformObject);
    engine::Rigidbody& rider = Ball("Rider", {0, 1.5f, 0});
    rider.drag = 5;
    Step(30);
    if (aboard) rider.transform().SetParent(&platformObject.transform(), true);
    // 8 units at 2 units per second, then a rest.
    for (int i = 1; i <= 200; ++i) {
      platform.MovePosition({0.04f * static_cast<float>(i), 1, 0});
      Step();
    }
    Step(50);
    const float slip = rider.transform().position().x - platform.transform().position().x;
    if (aboard) {
      EXPECT_NEAR(slip, 0, 0.1f);
      EXPECT_NEAR(rider.transform().position().y, 1.5f, 0.05f);
    } else {
      EXPECT_LT(rider.transform().position().y, 1.0f) << "slipped " << slip;  // off the back
    }
  }
}

TEST_F(PhysicsTest, ATeleportedBodyKeepsItsVelocityAndASimulatedOneWritesItsPoseBack) {
  engine::Rigidbody& ball = Ball("Ball", {0, 10, 0});
  ball.useGravity = false;
  ball.SetVelocity({1, 0, 0});
  Step();
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-6f);
  ball.transform().SetPosition({5, 5, 5});
  Step();
  EXPECT_NEAR(ball.transform().position().x, 5.02f, 1e-5f);
  EXPECT_NEAR(ball.position().z, 5, 1e-5f);
  EXPECT_NEAR(ball.velocity().x, 1, 1e-5f);
  // A non-kinematic body asked to MovePosition is placed there.
  ball.MovePosition({0, 0, 0});
  Step();
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, AStaticColliderMovedByCodeIsWhereTheNextStepLooks) {
  engine::BoxCollider& ground = Ground();
  engine::Rigidbody& ball = Ball("Ball", {0, 0.5f, 0});
  Step(5);
  ground.transform().SetPosition({0, -3, 0});
  Step(40);
  EXPECT_NEAR(ball.transform().position().y, -2.5f, 0.05f);
  // A resized collider is rebuilt.
  ground.size = {40, 3, 40};  // its top is now 1 higher
  Step(40);
  EXPECT_NEAR(ball.transform().position().y, -1.5f, 0.05f);
  // A ball asleep on it falls when code moves it away.
  Step(200);
  ASSERT_TRUE(ball.IsSleeping());
  ground.transform().SetPosition({0, -4, 0});
  Step(30);
  EXPECT_NEAR(ball.transform().position().y, -2.5f, 0.05f);
}

// A body parented under another after both joined is written back after its parent, so
// the parent's move does not carry it off the pose its own step gave it.
TEST_F(PhysicsTest, ABodyParentedUnderAnotherIsWrittenBackAfterIt) {
  engine::Rigidbody& child = Ball("Child", {3, 10, 0});  // joins first
  engine::Rigidbody& parent = Ball("Parent", {0, 10, 0});
  Step(5);
  child.transform().SetParent(&parent.transform(), true);
  Step();
  EXPECT_NEAR(glm::length(child.transform().position() - child.position()), 0, 1e-5f);
  EXPECT_LT(child.transform().position().y, 10 - 0.05f);  // it fell
}

TEST_F(PhysicsTest, ARigidbodyPicksUpCollidersOnItsChildrenAndLetsThemGoWhenRemoved) {
  Ground();
  engine::GameObject& body = Object("Body", {0, 3, 0});
  engine::GameObject& leg = Object("Leg", {0, 2, 0}, &body.transform());
  auto& legCollider = leg.AddComponent<engine::CapsuleCollider>();
  legCollider.radius = 0.25f;
  legCollider.height = 1;
  EXPECT_EQ(legCollider.attachedRigidbody(), nullptr);
  auto& rb = body.AddComponent<engine::Rigidbody>();
  EXPECT_EQ(legCollider.attachedRigidbody(), &rb);
  Step(80);
  // The capsule's foot rests on the ground: its centre is 0.5 up.
  EXPECT_NEAR(leg.transform().position().y, 0.5f, 0.03f);
  // Moving the child collider inside the body changes the body's shape.
  leg.transform().SetLocalPosition({0, -0.5f, 0});
  Step(80);
  EXPECT_NEAR(leg.transform().position().y, 0.5f, 0.03f);
  world().Destroy(rb);
  Step();
  EXPECT_EQ(legCollider.attachedRigidbody(), nullptr);
  const Vec3 before = leg.transform().position();
  Step(10);
  EXPECT_EQ(leg.transform().position(), before);  // static now
  // Parented under another body, it joins that one, and again when it moves on.
  engine::Rigidbody& cart = Ball("Cart", {5, 0.5f, 0});
  engine::Rigidbody& wagon = Ball("Wagon", {-5, 0.5f, 0});
  Step();
  leg.transform().SetParent(&cart.transform(), true);
  Step();
  EXPECT_EQ(legCollider.attachedRigidbody(), &cart);
  leg.transform().SetParent(&wagon.transform(), true);
  Step();
  EXPECT_EQ(legCollider.attachedRigidbody(), &wagon);
}

namespace {
// Fifty balls and a few boxes tumbling down a ramp into a pit, with pushes along the way.
std::vector<Vec3> RunScene(int steps) {
  engine::Engine e(FixtureOptions());
  e.AddModule<engine::PhysicsModule>(e);
  engine::World& w = e.world();
  auto& ramp = w.CreateObject("Ramp").AddComponent<engine::BoxCollider>();
  ramp.size = {30, 1, 30};
  ramp.transform().SetEulerAngles({0, 0, 8});
  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < 50; ++i) {
    engine::GameObject& go = w.CreateObject("Ball");
    go.transform().SetPosition({static_cast<float>(i % 7) * 1.1f - 3, 2 + static_cast<float>(i / 7) * 1.1f,
                                static_cast<float>(i % 5) * 0.9f - 2});
    if (i % 4 == 0) {
      go.AddComponent<engine::BoxCollider>().size = {0.8f, 0.8f, 0.8f};
    } else {
      go.AddComponent<engine::SphereCollider>().radius = 0.45f;
    }
    auto& rb = go.AddComponent<engine::Rigidbody>();
    rb.drag = 0.1f * static_cast<float>(i % 3);
    bodies.push_back(&rb);
  }
  for (int s = 0; s < steps; ++s) {
    if (s % 50 == 0) bodies[static_cast<std::size_t>(s / 50 % 50)]->AddForce({0, 5, 2}, engine::ForceMode::Impulse);
    e.RunFrame(0.02f);
  }
  std::vector<Vec3> out;
  for (auto* rb : bodies) out.push_back(rb->transform().position());
  return out;
}
}  // namespace

TEST(DeterminismTest, TwoRunsOfTheSameSceneAndInputAreBitIdenticalAfterAThousandSteps) {
  const std::vector<Vec3> first = RunScene(1000);
  const std::vector<Vec3> second = RunScene(1000);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
  // And the scene did move.
  EXPECT_GT(glm::length(first[1] - Vec3(-1.9f, 2, -1.1f)), 1);
}

// A turning platform (a spinner) is driven by MoveRotation: the turn is carried out at the
// step, and a crate resting off its axis is swept round with the deck.
TEST_F(PhysicsTest, AKinematicPlatformTurnedWithMoveRotationSweepsARestingCrateRound) {
  engine::GameObject& platformObject = Object("Platform", {0, 1, 0});
  engine::Rigidbody& platform = MakePlatform(platformObject);
  engine::GameObject& crateObject = Object("Crate", {1.2f, 1.5f, 0});
  engine::Rigidbody& crate = MakeCrate(crateObject);
  Step(30);
  // A quarter turn about +y over 1 s.
  for (int i = 1; i <= 50; ++i) {
    const engine::Quat q = glm::angleAxis(glm::radians(90.0f) * static_cast<float>(i) / 50, Vec3(0, 1, 0));
    platform.MoveRotation(q);
    Step();
    EXPECT_NEAR(std::abs(glm::dot(platform.transform().rotation(), q)), 1, 1e-5f);
  }
  EXPECT_EQ(platform.transform().position(), Vec3(0, 1, 0));
  const Vec3 c = crate.transform().position();
  // Friction lets it lag a little behind the deck's quarter turn.
  EXPECT_GT(std::atan2(std::abs(c.z), c.x), glm::radians(70.0f));
  EXPECT_NEAR(std::hypot(c.x, c.z), 1.2f, 0.2f);
  EXPECT_NEAR(c.y, 1.5f, 0.05f);
}
