// Physics components authored in scene files.

#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/core/ContentError.h"

using namespace physicstest;
using engine::Vec3;
using ::testing::HasSubstr;

namespace {
// Looks at root objects only and returns the first with that name. It throws when there is none,
// so callers can chain calls on the result without a null check.
engine::GameObject& Named(const std::string& name) {
  for (engine::Transform* root : engine::Engine::Current().world().Roots())
    if (root->gameObject().name() == name) return root->gameObject();
  throw std::runtime_error("no object " + name);
}
}  // namespace

TEST_F(PhysicsTest, SceneFilesAuthorBodiesCollidersAndTheirFields) {
  engine->scenes().LoadScene(0);
  auto* dumbbell = Named("Dumbbell").GetComponent<engine::Rigidbody>();
  ASSERT_NE(dumbbell, nullptr);
  EXPECT_EQ(dumbbell->mass, 3);
  EXPECT_FLOAT_EQ(dumbbell->drag, 0.1f);
  EXPECT_FLOAT_EQ(dumbbell->angularDrag, 0.2f);
  // Compares the whole set of flags, so a further frozen axis would fail here as well as a missing
  // one.
  EXPECT_EQ(dumbbell->constraints,
            engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationY);
  // The three parts on child objects make one compound body.
  auto parts = Named("Dumbbell").GetComponentsInChildren<engine::Collider>();
  // Stops the test on a wrong count, since the loop below would pass without checking anything if
  // no parts were found.
  ASSERT_EQ(parts.size(), 3u);
  for (auto* part : parts) EXPECT_EQ(part->attachedRigidbody(), dumbbell);
  auto* bar = Named("Dumbbell").GetComponentInChildren<engine::CapsuleCollider>();
  EXPECT_EQ(bar->direction, 0);
  EXPECT_FLOAT_EQ(bar->height, 1.2f);

  auto* ballA = Named("Ball A").GetComponent<engine::SphereCollider>();
  EXPECT_FLOAT_EQ(ballA->material.bounciness, 0.3f);
  EXPECT_FLOAT_EQ(ballA->material.friction, 0.6f);
  EXPECT_EQ(Named("Ball A").layer(), 8);
  auto* floor = Named("Floor").GetComponent<engine::BoxCollider>();
  EXPECT_FLOAT_EQ(floor->material.friction, 0.8f);
  EXPECT_EQ(floor->size, Vec3(40, 1, 12));
  // Nothing above the floor's collider has a Rigidbody, so it belongs to no body and is static.
  EXPECT_EQ(floor->attachedRigidbody(), nullptr);
  EXPECT_TRUE(Named("Gem").GetComponent<engine::SphereCollider>()->isTrigger);
  // Read before any step has run, so this is the starting velocity from the scene file and not a
  // result of rolling.
  EXPECT_NEAR(Named("Ball C").GetComponent<engine::Rigidbody>()->velocity().x, -1, 1e-6f);

  // The balls roll down to the stop; the crate and the dumbbell (which cannot roll across
  // its own axis) hold on the 10 degree slope by friction.
  Step(500);
  // The 500 steps of 0.02 s make 10 s of simulated time, enough for the balls to reach the stop
  // and stay there.
  for (const char* name : {"Ball A", "Ball B", "Ball C"}) {
    const Vec3 p = Named(name).transform().position();
    EXPECT_LT(p.x, -8) << name;
    EXPECT_GT(p.x, -12) << name;  // held by the stop
  }
  for (const char* name : {"Dumbbell", "Crate"}) {
    EXPECT_GT(Named(name).transform().position().x, 0) << name;
    // The position alone could not tell a resting object from one still creeping down the slope,
    // so the speed is checked too.
    EXPECT_LT(Named(name).GetComponent<engine::Rigidbody>()->speed(), 0.05f) << name;
  }
  // Rotation about x and y stays frozen: the dumbbell only turns about z.
  const Vec3 forward = Named("Dumbbell").transform().forward();
  // Turning about z leaves the forward axis on z, while any turn about x or y would tip it away
  // and make forward.z smaller than 1.
  EXPECT_NEAR(forward.z, 1, 1e-3f);
}

// A failed load must throw from LoadScene itself, with a message that lets an author find the
// mistake: for the first scene the file, the field and the value that was not understood.
TEST_F(PhysicsTest, BrokenPhysicsFieldsFailTheLoadWithOneMessage) {
  try {
    engine->scenes().LoadScene(1);
    // Reached only if the load did not throw. FAIL also returns from the test, so the second scene
    // is not tried then.
    FAIL() << "loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr("BadConstraint.scene"));
    EXPECT_THAT(e.what(), HasSubstr("constraints"));
    EXPECT_THAT(e.what(), HasSubstr("FreezeSideways"));
  }
  try {
    engine->scenes().LoadScene(2);
    FAIL() << "loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr("radius"));
  }
  // Checked after both failures: neither load may leave half-built objects in the world.
  EXPECT_TRUE(world().Roots().empty());
}

// The objects and their components exist before the module is added, the reverse of the fixture's
// order, so the module has to find them itself instead of being told as they are made.
TEST(PhysicsModuleTest, TakesInWhatIsAlreadyActiveAndRegistersTheTypesOnce) {
  engine::Engine e(FixtureOptions());
  engine::GameObject& ground = e.world().CreateObject("Ground");
  auto& box = ground.AddComponent<engine::BoxCollider>();
  box.size = {10, 1, 10};
  box.center = {0, -0.5f, 0};
  engine::GameObject& ball = e.world().CreateObject("Ball");
  ball.transform().SetPosition({0, 2, 0});
  ball.AddComponent<engine::SphereCollider>();
  auto& rb = ball.AddComponent<engine::Rigidbody>();
  e.AddModule<engine::PhysicsModule>(e);
  ASSERT_NE(e.registry().Find("Rigidbody"), nullptr);
  ASSERT_NE(e.registry().Find("SphereCollider"), nullptr);
  for (int i = 0; i < 100; ++i) e.RunFrame(0.02f);
  // The ground's top is at 0 (centre -0.5, height 1), so the ball drops from 2 and rests with its
  // centre one default radius, 0.5, above it. The 100 frames give it 2 s to fall and settle.
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(ball.GetComponent<engine::Collider>()->attachedRigidbody(), &rb);
}

TEST(PhysicsModuleTest, OneBulletStepPerFixedStepAndNoneWhileTimeStands) {
  engine::Engine e(FixtureOptions());
  auto& physics = e.AddModule<engine::PhysicsModule>(e);
  e.RunFrame(0.1f);
  // One long frame is split into fixed steps: 0.1 s / 0.02 s = 5.
  EXPECT_EQ(physics.stepCount(), 5u);
  e.clock().timeScale = 0;
  e.RunFrame(0.1f);
  // With a time scale of 0 the frame still runs but adds no game time, so the count stays at 5.
  EXPECT_EQ(physics.stepCount(), 5u);
}
