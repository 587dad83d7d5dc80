// Ray casts, line casts and overlap tests against layer masks and triggers.

#include <gmock/gmock.h>

#include "PhysicsFixture.h"

using namespace physicstest;
using engine::Vec3;

namespace {
constexpr std::uint32_t Bit(int layer) { return 1u << layer; }
}  // namespace

class CastTest : public PhysicsTest {
 protected:
  engine::BoxCollider& Wall(const std::string& name, float x, int layer) {
    engine::GameObject& go = Object(name, {x, 0, 0});
    go.SetLayer(layer);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = {1, 4, 4};
    return box;
  }
};

TEST_F(CastTest, ALineCastIsBlockedByAWallOnlyWhenTheMaskHoldsItsLayer) {
  engine::BoxCollider& wall = Wall("Wall", 5, 10);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Linecast({0, 0, 0}, {10, 0, 0}, Bit(10), hit));
  EXPECT_EQ(hit.collider.Get(), &wall);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  EXPECT_EQ(hit.transform(), &wall.transform());
  EXPECT_FALSE(engine::Physics::Linecast({0, 0, 0}, {10, 0, 0}, Bit(0) | Bit(8)));
  // A line that ends before the wall is not blocked.
  EXPECT_FALSE(engine::Physics::Linecast({0, 0, 0}, {4, 0, 0}, Bit(10)));
}

TEST_F(CastTest, ARayCastReturnsTheNearestHitOnTheMaskWithinItsLength) {
  Wall("Far", 8, 0);
  engine::BoxCollider& near = Wall("Near", 4, 0);
  Wall("Hidden", 2, 10);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit, 100, Bit(0)));
  EXPECT_EQ(hit.collider.Get(), &near);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 3, Bit(0)));
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  // The default mask leaves out "Ignore Raycast".
  Wall("Ignored", 1, 2);
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NE(hit.collider->gameObject().name(), "Ignored");
}

TEST_F(CastTest, ARayDoesNotHitTheColliderItStartsIn) {
  engine::Rigidbody& ball = Ball("Ball", {0, 0.5f, 0});
  Ground();
  Step();
  engine::RaycastHit hit;
  // From just above the bottom of the ball straight down: the ground, not the ball.
  ASSERT_TRUE(engine::Physics::Raycast({0, 0.05f, 0}, {0, -1, 0}, hit, 1, engine::Physics::AllLayers));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
  EXPECT_NEAR(hit.distance, 0.05f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_FALSE(engine::Physics::Raycast(ball.transform().position(), {1, 0, 0}, hit, 5));
}

TEST_F(CastTest, TriggersAreHitByDefaultAndCanBeLeftOut) {
  engine::BoxCollider& zone = Wall("Zone", 3, 0);
  zone.isTrigger = true;
  engine::BoxCollider& wall = Wall("Wall", 6, 0);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider.Get(), &zone);
  ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, engine::Physics::AllLayers, hit,
                                       engine::QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider.Get(), &wall);
}

TEST(CastSettingsTest, TheProjectSettingCanKeepCastsOffTriggers) {
  engine::Engine e(FixtureOptions("physics/no-trigger-casts"));
  e.AddModule<engine::PhysicsModule>(e);
  engine::GameObject& go = e.world().CreateObject("Zone");
  go.transform().SetPosition({3, 0, 0});
  go.AddComponent<engine::SphereCollider>().isTrigger = true;
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, engine::Physics::AllLayers,
                                       engine::QueryTriggerInteraction::Collide));
}

TEST_F(CastTest, CastsSeeEachPartOfACompoundBodyAndMovingBodiesWhereTheyAre) {
  engine::GameObject& body = Object("Body", {0, 5, 0});
  auto& rb = body.AddComponent<engine::Rigidbody>();
  rb.useGravity = false;
  engine::GameObject& left = Object("Left", {-2, 5, 0}, &body.transform());
  left.AddComponent<engine::SphereCollider>();
  engine::GameObject& right = Object("Right", {2, 5, 0}, &body.transform());
  right.SetLayer(10);
  right.AddComponent<engine::SphereCollider>();
  Step();
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({-2, 0, 0}, {0, 1, 0}, hit, 10, Bit(0)));
  EXPECT_EQ(hit.collider->gameObject().name(), "Left");
  EXPECT_EQ(hit.rigidbody(), &rb);
  EXPECT_EQ(hit.transform(), &body.transform());
  // The right part is on a layer outside the mask: the ray passes it.
  EXPECT_FALSE(engine::Physics::Raycast({2, 0, 0}, {0, 1, 0}, hit, 10, Bit(0)));
  ASSERT_TRUE(engine::Physics::Raycast({2, 0, 0}, {0, 1, 0}, hit, 10, Bit(10)));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  rb.SetVelocity({0, 0, 10});
  Step(10);
  EXPECT_FALSE(engine::Physics::Raycast({-2, 0, 0}, {0, 1, 0}, hit, 10, Bit(0)));
  EXPECT_TRUE(engine::Physics::Raycast({-2, 0, 2}, {0, 1, 0}, hit, 10, Bit(0)));
}

TEST_F(CastTest, RaysHitTheFrontOfAStaticMesh) {
  engine::GameObject& go = Object("Ramp", {0, 1, 0});
  auto& mesh = go.AddComponent<engine::MeshCollider>();
  // A 4 x 4 floor quad at the object's height, wound to face up.
  mesh.SetTriangles({{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}}, {0, 1, 2, 0, 2, 3});
  Step();
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0.5f, 3, 0.5f}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  EXPECT_EQ(hit.collider.Get(), &mesh);
  EXPECT_FALSE(engine::Physics::Raycast({0.5f, -3, 0.5f}, {0, 1, 0}, hit));  // from behind
  EXPECT_THROW(mesh.SetTriangles({{0, 0, 0}}, {0, 0, 1}), std::invalid_argument);
  EXPECT_THROW(mesh.SetTriangles({{0, 0, 0}}, {0, 0}), std::invalid_argument);

  // A ball lands on it.
  engine::Rigidbody& ball = Ball("Ball", {0, 3, 0});
  Step(80);
  EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.03f);
}

TEST_F(CastTest, OverlapSphereFindsWhatItTouchesInJoiningOrder) {
  Wall("B", 2, 0);
  Wall("A", -2, 0);
  Wall("Other", 2, 10);
  Wall("Far", 9, 0);
  auto found = engine::Physics::OverlapSphere({0, 0, 0}, 1.6f, Bit(0));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->gameObject().name(), "B");
  EXPECT_EQ(found[1]->gameObject().name(), "A");
}

TEST_F(CastTest, CollidersReportTheirWorldBounds) {
  engine::GameObject& go = Object("Box", {1, 2, 3});
  go.transform().SetLocalScale({2, 1, 1});
  go.transform().SetEulerAngles({0, 90, 0});
  auto& box = go.AddComponent<engine::BoxCollider>();
  box.size = {1, 2, 3};
  box.center = {0, 1, 0};
  const engine::Bounds b = box.bounds();
  EXPECT_NEAR(b.center.y, 3, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);  // z size along world x after the turn
  EXPECT_NEAR(b.extents.y, 1, 1e-5f);
  EXPECT_NEAR(b.extents.z, 1, 1e-5f);  // scaled x size along world z

  engine::GameObject& ball = Object("Ball", {0, 1, 0});
  auto& sphere = ball.AddComponent<engine::SphereCollider>();
  sphere.radius = 0.5f;
  ball.transform().SetLocalScale({1, 3, 1});
  EXPECT_NEAR(sphere.bounds().min().y, -0.5f, 1e-5f);
}

// A line cast that only asks whether something is in the way stops at the first hit and
// answers from a box's geometry where it can; it must agree with the cast that finds the
// nearest hit on every segment, also on those that graze an edge or end just inside.
TEST_F(CastTest, AYesOrNoLineCastAgreesWithTheNearestHitCast) {
  engine::GameObject& box = Object("Box", {0, 1, 0});
  box.transform().SetRotation(glm::quat(glm::radians(Vec3(10, 35, 0))));
  box.AddComponent<engine::BoxCollider>().size = {2, 1, 3};
  Object("Ball", {4, 1, 0}).AddComponent<engine::SphereCollider>().radius = 0.75f;
  Object("Plank", {1, 1.5f, 1}).AddComponent<engine::BoxCollider>().size = {6, 0.1f, 0.4f};
  Step();
  int checked = 0, hits = 0;
  for (float y : {0.2f, 0.5f, 1.0f, 1.49f, 1.5f, 1.51f, 2.0f})
    for (float sx = -3; sx <= 7; sx += 0.37f)
      for (float ex = -3; ex <= 7; ex += 0.53f)
        for (float ez : {-2.0f, -1.5f, -0.2f, 0.9f, 1.45f, 2.5f})
          for (float sz : {-3.0f, 0.3f}) {
            const Vec3 a(sx, y, sz), b(ex, 2.0f - y, ez);
            engine::RaycastHit hit;
            const bool nearest = engine::Physics::Linecast(a, b, engine::Physics::DefaultRaycastLayers, hit);
            ASSERT_EQ(engine::Physics::Linecast(a, b), nearest)
                << "from " << a.x << ", " << a.y << ", " << a.z << " to " << b.x << ", " << b.y << ", " << b.z;
            ++checked;
            hits += nearest;
          }
  // Both answers are well represented.
  EXPECT_GT(hits, checked / 10);
  EXPECT_LT(hits, checked - checked / 10);
}

// The yes-or-no cast keeps the objects on a mask's layers between casts; a layer change or a
// collider that comes or goes counts at once, before any step.
TEST_F(CastTest, AYesOrNoLineCastSeesLayerChangesAndCollidersComingAndGoingAtOnce) {
  engine::BoxCollider& wall = Wall("Wall", 5, 10);
  const Vec3 a(0, 0, 0), b(10, 0, 0);
  EXPECT_TRUE(engine::Physics::Linecast(a, b, Bit(10)));
  EXPECT_FALSE(engine::Physics::Linecast(a, b, Bit(11)));
  wall.gameObject().SetLayer(11);
  EXPECT_FALSE(engine::Physics::Linecast(a, b, Bit(10)));
  EXPECT_TRUE(engine::Physics::Linecast(a, b, Bit(11)));
  engine::BoxCollider& second = Wall("Second", 3, 10);
  EXPECT_TRUE(engine::Physics::Linecast(a, b, Bit(10)));
  second.SetEnabled(false);
  wall.SetEnabled(false);
  EXPECT_FALSE(engine::Physics::Linecast(a, b, Bit(10) | Bit(11)));
}

TEST_F(CastTest, ALineCastFromInsideABoxIsNotBlockedByIt) {
  Wall("Wall", 5, 0);
  EXPECT_FALSE(engine::Physics::Linecast({5, 0, 0}, {10, 0, 0}));
  EXPECT_FALSE(engine::Physics::Linecast({5.2f, 1.5f, -1}, {0, 0, 0}));
  // From outside it still blocks, also on a line that ends inside it.
  EXPECT_TRUE(engine::Physics::Linecast({0, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(engine::Physics::Linecast({0, 0, 0}, {5, 0.5f, 0}));
  EXPECT_TRUE(engine::Physics::Linecast({4.485f, 0, 0}, {10, 0, 0}));
}

// A collider moved by code reaches the world at the next step, or at once by SyncTransforms;
// mesh data edited in place is taken in at the next step after Refresh.
TEST_F(CastTest, SyncTransformsAndRefreshBringCodeChangesToCastsBeforeTheStep) {
  engine::BoxCollider& wall = Wall("Wall", 5, 0);
  Step();
  wall.transform().SetPosition({-5, 0, 0});
  EXPECT_TRUE(engine::Physics::Linecast({0, 0, 0}, {10, 0, 0}));
  engine::Physics::SyncTransforms();
  EXPECT_FALSE(engine::Physics::Linecast({0, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(engine::Physics::Linecast({0, 0, 0}, {-10, 0, 0}));

  auto& mesh = Object("Floor", {20, 0, 0}).AddComponent<engine::MeshCollider>();
  mesh.SetTriangles({{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}}, {0, 1, 2, 0, 2, 3});
  Step();
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({20, 3, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  for (Vec3& v : mesh.vertices) v.y = 1;  // same count: only Refresh tells
  Step();
  ASSERT_TRUE(engine::Physics::Raycast({20, 3, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  mesh.Refresh();
  Step();
  ASSERT_TRUE(engine::Physics::Raycast({20, 3, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
}
