/*
 * Checks the engine's rotation and smoothing helpers, then the parent links between transforms.
 * The math tests call free functions without a world. The CoreTest cases spawn objects, change one
 * link of a parent chain at a time and read the pose or matrix of an object further down.
 */
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/Math.h"

using namespace coretest;

namespace {
// Allows 1e-4 per component, since rotations leave small rounding errors. A failure is reported at
// the line in here, not at the caller's.
void ExpectNear(const engine::Vec3& a, const engine::Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(MathTest, EulerAnglesApplyZThenXThenYInALeftHandedFrame) {
  using engine::math::Euler;
  ExpectNear(Euler({0, 90, 0}) * engine::Vec3(0, 0, 1), {1, 0, 0});   // yaw right
  ExpectNear(Euler({90, 0, 0}) * engine::Vec3(0, 0, 1), {0, -1, 0});  // pitch down
  ExpectNear(Euler({0, 0, 90}) * engine::Vec3(1, 0, 0), {0, 1, 0});
  // z first, then x, then y
  const engine::Quat q = Euler({30, 40, 50});
  // The rightmost factor acts on the vector first: 50 about z, then 30 about x, then 40 about y.
  const engine::Quat manual = Euler({0, 40, 0}) * Euler({30, 0, 0}) * Euler({0, 0, 50});
  ExpectNear(q * engine::Vec3(1, 2, 3), manual * engine::Vec3(1, 2, 3));
  // The angles are compared as plain numbers, so an equal turn written as -330 instead of 30 would
  // fail.
  ExpectNear(engine::math::EulerAngles(q), {30, 40, 50});
}

TEST(MathTest, SmoothDampApproachesWithoutOvershoot) {
  // v stays outside the loop so that each step goes on from the speed the last one reached.
  float v = 0, x = 0;
  for (int i = 0; i < 200; ++i) {
    x = engine::math::SmoothDamp(x, 10, v, 0.3f, 0.02f);
    EXPECT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  const float n = engine::math::PerlinNoise(3.7f, 1.2f);
  EXPECT_GE(n, 0.0f);
  EXPECT_LE(n, 1.0f);
}

TEST_F(CoreTest, SetParentKeepsTheWorldPoseAndMovesWithTheParent) {
  Recorder& parent = Spawn("p");
  Recorder& child = Spawn("c");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(engine::math::Euler({0, 90, 0}));
  child.transform().SetPosition({10, 0, 5});
  child.transform().SetParent(&parent.transform(), true);
  ExpectNear(child.transform().position(), {10, 0, 5});
  // The child sits 5 along world z from the parent. The parent's yaw of 90 points its own x along
  // world -z, so that offset becomes -5 on local x.
  ExpectNear(child.transform().localPosition(), {-5, 0, 0});
  const auto before = child.transform().Version();
  parent.transform().Translate({0, 1, 0});
  EXPECT_GT(child.transform().Version(), before);
  ExpectNear(child.transform().position(), {10, 1, 5});
  // Accepting this would close a loop of parents. The root count below shows the old link still
  // stands.
  EXPECT_THROW(parent.transform().SetParent(&child.transform()), std::invalid_argument);
  EXPECT_EQ(world().Roots().size(), 1u);
  child.transform().SetParent(nullptr);
  EXPECT_EQ(world().Roots().size(), 2u);
}

TEST_F(CoreTest, ParentingUnderAnInactiveObjectDisablesTheChild) {
  Recorder& parent = Spawn("p");
  Recorder& child = Spawn("c");
  parent.gameObject().SetActive(false);
  // Taken after the parent was switched off, so its own log entries stay out of the check.
  const auto from = Log().size();
  child.transform().SetParent(&parent.transform());
  EXPECT_THAT(Since(from), ::testing::ElementsAre("c.OnDisable"));
  EXPECT_FALSE(child.gameObject().activeInHierarchy());
}

// The world matrix is kept between calls: it follows a move of the object or of any
// ancestor, a new parent, and a parent link made while a prefab is put together.
TEST_F(CoreTest, TheWorldMatrixFollowsMovesOfTheObjectItsAncestorsAndItsParentLinks) {
  const auto origin = [](const engine::Transform& t) { return engine::Vec3(t.localToWorldMatrix()[3]); };
  Recorder& grand = Spawn("g");
  Recorder& parent = Spawn("p");
  Recorder& child = Spawn("c");
  parent.transform().SetParent(&grand.transform(), false);
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({1, 0, 0});
  // Reading between the changes matters: a matrix kept from this call must not be returned after
  // the next move.
  ExpectNear(origin(child.transform()), {1, 0, 0});
  grand.transform().SetPosition({0, 5, 0});
  ExpectNear(origin(child.transform()), {1, 5, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  // The parent's scale doubles the child's local x from 1 to 2; the grandparent's height of 5 lies
  // above that scale and stays.
  ExpectNear(origin(child.transform()), {2, 5, 0});
  child.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(origin(child.transform()), {0, 5, 2});
  child.transform().SetParent(nullptr, false);
  ExpectNear(origin(child.transform()), {0, 0, 1});

  // Put together off-world: the child's matrix was asked for before it had a parent.
  auto root = std::make_unique<engine::GameObject>("root");
  root->transform().SetPosition({0, 0, 3});
  auto leaf = std::make_unique<engine::GameObject>("leaf");
  engine::Transform& leafTransform = leaf->transform();
  leafTransform.SetLocalPosition({1, 0, 0});  // changed after the root: newer than all above it
  ExpectNear(origin(leafTransform), {1, 0, 0});
  root->AdoptChild(std::move(leaf));
  ExpectNear(origin(leafTransform), {1, 0, 3});
}
