// Contact and trigger events: when they come, what they carry and who receives them.

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "PhysicsFixture.h"

using namespace physicstest;
using engine::Vec3;
using ::testing::ElementsAre;

TEST_F(PhysicsTest, ADroppedBallReportsOneEnterWithItsImpactSpeedAndASecondOnlyAfterAnExit) {
  Ground();
  // With a radius of 0.5 the ball falls 2 units before it touches, which gives sqrt(2 * 9.81 * 2),
  // about 6.26 units per second. One step of gravity adds about 0.2, hence the tolerance of 0.25
  // below.
  engine::Rigidbody& ball = Ball("Ball", {0, 2.5f, 0});
  auto& log = ball.gameObject().AddComponent<EventLog>();
  Vec3 impact(0);
  // The speed is taken inside the callback, because after 100 steps the ball has come to rest. The
  // variable is captured by reference and must outlive the steps that run the callback.
  log.onCollisionEnter = [&impact](EventLog& self, const engine::Collision&) { impact = self.lastFixedVelocity; };
  Step(100);
  ASSERT_THAT(log.Kinds(), ElementsAre("CollisionEnter Ground"));
  const EventRecord& enter = log.events[0];
  // The velocity of the ground minus the ball's, from before the step that found the contact.
  EXPECT_NEAR(impact.y, -std::sqrt(2 * 9.81f * 2.0f), 0.25f);
  // The ground stands still, so ground minus ball turns the ball's downward speed into a positive
  // y.
  EXPECT_NEAR(enter.relativeVelocity.y, -impact.y, 1e-4f);
  EXPECT_NEAR(enter.relativeVelocity.x, 0, 1e-4f);
  ASSERT_FALSE(enter.contacts.empty());
  EXPECT_NEAR(enter.contacts[0].normal.y, 1, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(enter.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(enter.contacts[0].point.x, 0, 0.05f);
  EXPECT_EQ(enter.contacts[0].thisCollider.Get(), ball.gameObject().GetComponent<engine::Collider>());

  // Lifted off: one exit; dropped again: the second enter.
  ball.transform().SetPosition({0, 1.5f, 0});
  // At height 1.5 the ball's bottom is a full unit clear of the ground, so a single step is enough
  // for the exit.
  Step();
  EXPECT_THAT(log.Kinds(), ElementsAre("CollisionEnter Ground", "CollisionExit Ground"));
  // Falling one unit takes about 0.45 seconds, or 23 steps, so 60 leave room for the second
  // landing.
  Step(60);
  EXPECT_THAT(log.Kinds(), ElementsAre("CollisionEnter Ground", "CollisionExit Ground", "CollisionEnter Ground"));
}

// Many pairs touching at once, coming and going at different steps: each pair is told of once
// when it starts and once when it ends, whatever the others do.
TEST_F(PhysicsTest, ManyPairsAtOnceEachEnterAndExitOnce) {
  Ground();
  std::vector<engine::Rigidbody*> balls;
  std::vector<EventLog*> logs;
  // The centres are 2 apart at x = -5, -3 and so on up to 5, and the balls are 1 wide, so they
  // touch the ground but not one another.
  for (int i = 0; i < 6; ++i) {
    // Dropped from different heights, so they land at different steps.
    balls.push_back(&Ball("Ball", {static_cast<float>(i) * 2 - 5, 0.6f + 0.3f * static_cast<float>(i), 0}));
    logs.push_back(&balls.back()->gameObject().AddComponent<EventLog>());
  }
  Step(100);
  for (EventLog* log : logs) EXPECT_THAT(log->Kinds(), ElementsAre("CollisionEnter Ground"));
  // Lifts balls 1, 3 and 5 in the same step while 0, 2 and 4 stay down. An exit must reach just
  // the lifted ones, and the others must not get a second enter.
  for (int i = 1; i < 6; i += 2) balls[static_cast<std::size_t>(i)]->transform().SetPosition({static_cast<float>(i) * 2 - 5, 3, 0});
  Step();
  for (int i = 0; i < 6; ++i) {
    if (i % 2) {
      EXPECT_THAT(logs[static_cast<std::size_t>(i)]->Kinds(), ElementsAre("CollisionEnter Ground", "CollisionExit Ground")) << i;
    } else {
      EXPECT_THAT(logs[static_cast<std::size_t>(i)]->Kinds(), ElementsAre("CollisionEnter Ground")) << i;
    }
  }
}

TEST_F(PhysicsTest, BothSidesHearOfAContactWithMirroredVelocityAndNormals) {
  engine::Rigidbody& a = Ball("A", {0, 0, 0});
  engine::Rigidbody& b = Ball("B", {3, 0, 0});
  a.useGravity = b.useGravity = false;
  a.SetVelocity({5, 0, 0});
  auto& logA = a.gameObject().AddComponent<EventLog>();
  auto& logB = b.gameObject().AddComponent<EventLog>();
  // The gap between the surfaces is 3 - 1 = 2 units, closed at 5 units per second in about 20
  // steps.
  Step(40);
  // Only the first event is compared, since more may follow once the balls part.
  ASSERT_GE(logA.events.size(), 1u);
  ASSERT_GE(logB.events.size(), 1u);
  EXPECT_EQ(logA.events[0].kind, "CollisionEnter");
  EXPECT_EQ(logA.events[0].other, "B");
  EXPECT_EQ(logB.events[0].other, "A");
  // Each side gets the other's velocity minus its own: 0 - 5 = -5 for A and 5 - 0 = 5 for B. The
  // normals point towards the receiver, so A, on the left, sees -x.
  EXPECT_NEAR(logA.events[0].relativeVelocity.x, -5, 1e-3f);
  EXPECT_NEAR(logB.events[0].relativeVelocity.x, 5, 1e-3f);
  EXPECT_NEAR(logA.events[0].contacts.at(0).normal.x, -1, 1e-3f);
  EXPECT_NEAR(logB.events[0].contacts.at(0).normal.x, 1, 1e-3f);
}

TEST_F(PhysicsTest, EventsReachTheBodysObjectAndDisabledBehavioursButNotInactiveObjects) {
  Ground();
  engine::GameObject& root = Object("Root", {0, 2, 0});
  auto& rb = root.AddComponent<engine::Rigidbody>();
  // The part has a collider but no body of its own, so its collider belongs to the body on the
  // root. The contact is told to both objects, the one with the body and the one with the
  // collider.
  engine::GameObject& part = Object("Part", {0, 2, 0}, &root.transform());
  part.AddComponent<engine::SphereCollider>();
  auto& onBody = root.AddComponent<EventLog>();
  auto& onPart = part.AddComponent<EventLog>();
  // Disabling the behaviour does not stop its collision callbacks.
  onPart.SetEnabled(false);
  // A child of the same body without a collider: being under the root is not enough to receive
  // events.
  engine::GameObject& bystander = Object("Bystander", {0, 2, 0}, &root.transform());
  auto& notMine = bystander.AddComponent<EventLog>();
  Step(60);
  EXPECT_THAT(onBody.Kinds(), ElementsAre("CollisionEnter Ground"));
  EXPECT_THAT(onPart.Kinds(), ElementsAre("CollisionEnter Ground"));
  EXPECT_TRUE(notMine.events.empty());
  EXPECT_EQ(part.GetComponent<engine::Collider>()->attachedRigidbody(), &rb);
}

namespace {
// One way for a ball to cross the zone. The expected count holds for enters and exits alike, on
// the ball's log and on the zone's.
struct TriggerCase {
  const char* name;
  int ballLayer;
  bool disableTrigger;
  bool kinematicBall;
  int expectedEnters;
};
}  // namespace

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerPassTest, ABallPassingThroughATrigger) {
  const TriggerCase& c = GetParam();
  engine::GameObject& zone = Object("Zone", {5, 0, 0});
  auto& box = zone.AddComponent<engine::BoxCollider>();
  // The zone reaches from x = 4 to 6, so a ball of radius 0.25 overlaps it while its centre is
  // between 3.75 and 6.25.
  box.size = {2, 2, 2};
  box.isTrigger = true;
  zone.SetLayer(9);  // Ghost: the matrix keeps it away from Player
  auto& zoneLog = zone.AddComponent<EventLog>();
  if (c.disableTrigger) box.SetEnabled(false);

  engine::Rigidbody& ball = Ball("Ball", {0, 0, 0}, 0.25f);
  ball.gameObject().SetLayer(c.ballLayer);
  ball.useGravity = false;
  ball.isKinematic = c.kinematicBall;
  auto& ballLog = ball.gameObject().AddComponent<EventLog>();
  for (int i = 1; i <= 50; ++i) {
    // A kinematic ball needs a new target before every step, while a dynamic one keeps its first
    // velocity. Both advance 0.2 per step (10 units per second times 0.02) and so end near x = 10,
    // well past the zone.
    if (c.kinematicBall) {
      ball.MovePosition({0.2f * static_cast<float>(i), 0, 0});
    } else if (i == 1) {
      ball.SetVelocity({10, 0, 0});
    }
    Step();
  }
  EXPECT_GT(ball.transform().position().x, 9);
  EXPECT_EQ(ballLog.Count("TriggerEnter"), c.expectedEnters);
  EXPECT_EQ(ballLog.Count("TriggerExit"), c.expectedEnters);
  EXPECT_EQ(zoneLog.Count("TriggerEnter"), c.expectedEnters);
  EXPECT_EQ(zoneLog.Count("TriggerExit"), c.expectedEnters);
  EXPECT_EQ(ballLog.Count("CollisionEnter"), 0);
  if (c.expectedEnters) {
    EXPECT_THAT(ballLog.Kinds(), ElementsAre("TriggerEnter Zone", "TriggerExit Zone"));
    // Enter and exit must come from different steps, not as a pair reported at once.
    EXPECT_LT(ballLog.events[0].step, ballLog.events[1].step);
  }
}

// Layer 8 is the one kept apart from the zone's layer 9, so that row and the one with the disabled
// trigger expect nothing. The kinematic row shows that a body moved by position still sets off
// triggers.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerPassTest,
                         ::testing::Values(TriggerCase{"Default", 0, false, false, 1},
                                           TriggerCase{"ExcludedLayer", 8, false, false, 0},
                                           TriggerCase{"DisabledCollider", 0, true, false, 0},
                                           TriggerCase{"Kinematic", 0, false, true, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, StaticCollidersAndTriggersNeverMeetEachOther) {
  engine::GameObject& zone = Object("Zone");
  auto& trigger = zone.AddComponent<engine::SphereCollider>();
  trigger.isTrigger = true;
  auto& log = zone.AddComponent<EventLog>();
  // Both spheres sit at the same place and overlap fully, but neither has a body, so the pair
  // gives no event.
  Object("Rock").AddComponent<engine::SphereCollider>();
  Step(5);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(PhysicsTest, TheLayerMatrixAlsoLetsSolidsPassThroughEachOther) {
  engine::BoxCollider& ground = Ground();
  ground.gameObject().SetLayer(9);
  engine::Rigidbody& ball = Ball("Ball", {0, 1, 0});
  ball.gameObject().SetLayer(8);
  // 30 steps are 0.6 seconds, in which the ball falls about 1.8 units to roughly y = -0.8. Held by
  // the ground it would have stopped at 0.5.
  Step(30);
  EXPECT_LT(ball.transform().position().y, -0.5f);
  // A layer change takes effect at the next step.
  engine::Rigidbody& other = Ball("Other", {3, 1, 0});
  other.gameObject().SetLayer(8);
  Step();
  // The ball was left out of contact with the ground for one step; on layer 0 it must land and
  // rest at its radius.
  other.gameObject().SetLayer(0);
  Step(40);
  EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, DisablingACollidersObjectEndsItsContactsWithAnExitForTheOtherSide) {
  engine::GameObject& zone = Object("Zone");
  auto& trigger = zone.AddComponent<engine::BoxCollider>();
  trigger.size = {4, 4, 4};
  trigger.isTrigger = true;
  engine::Rigidbody& ball = Ball("Ball", {0, 0, 0});
  // Without gravity the ball stays in the middle of the zone, so the events below come from the
  // zone's state and not from movement.
  ball.useGravity = false;
  auto& log = ball.gameObject().AddComponent<EventLog>();
  Step(3);
  ASSERT_THAT(log.Kinds(), ElementsAre("TriggerEnter Zone"));
  // The ball has not left the volume, yet it must be told of the end, or it would count itself
  // inside a zone that is gone.
  zone.SetActive(false);
  Step();
  EXPECT_THAT(log.Kinds(), ElementsAre("TriggerEnter Zone", "TriggerExit Zone"));
  // The old overlap is not remembered: coming back counts as a fresh enter.
  zone.SetActive(true);
  Step();
  EXPECT_THAT(log.Kinds(), ElementsAre("TriggerEnter Zone", "TriggerExit Zone", "TriggerEnter Zone"));
}

TEST_F(PhysicsTest, AColliderTurnedTriggerSwitchesFromContactToTriggerEvents) {
  Ground();
  engine::Rigidbody& ball = Ball("Ball", {0, 0.5f, 0});
  auto& log = ball.gameObject().AddComponent<EventLog>();
  Step(5);
  ASSERT_THAT(log.Kinds(), ElementsAre("CollisionEnter Ground"));
  // The flag is a plain field written between steps, and the next steps must pick it up. The solid
  // contact ends first, then the same pair starts again as a trigger.
  ball.gameObject().GetComponent<engine::Collider>()->isTrigger = true;
  // In 0.2 seconds the ball sinks about 0.2 units, to roughly 0.28. It still overlaps the ground
  // then, so no TriggerExit is due.
  Step(10);
  EXPECT_THAT(log.Kinds(), ElementsAre("CollisionEnter Ground", "CollisionExit Ground", "TriggerEnter Ground"));
  EXPECT_LT(ball.transform().position().y, 0.4f);  // no longer held up
}

namespace {
// What the callback does to the objects in the contact. DestroyOther removes the other party, the
// rest act on the receiver itself.
enum class Removal { Destroy, DestroyImmediate, DestroyOther, Deactivate, DisableCollider };
struct RemovalCase {
  const char* name;
  Removal how;
};
}  // namespace

class RemoveInCallbackTest : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

// Run under the address sanitizer: the world must not touch what a callback destroyed.
TEST_P(RemoveInCallbackTest, ObjectsLeaveTheWorldSafelyFromInsideTheirOwnCallbacks) {
  Ground();
  // Refs, not plain pointers, because the callbacks may destroy the balls; a Ref to a destroyed
  // object tests false.
  std::vector<engine::Ref<engine::GameObject>> balls;
  for (int i = 0; i < 3; ++i) {
    // Neighbours are about 0.36 apart with radii of 0.3, so they overlap from the start. Contacts
    // between balls and with the ground can then be under way when a callback removes one of them.
    engine::Rigidbody& ball = Ball("Ball" + std::to_string(i), {static_cast<float>(i) * 0.2f, 1 + 0.3f * i, 0}, 0.3f);
    auto& log = ball.gameObject().AddComponent<EventLog>();
    const Removal how = GetParam().how;
    log.onCollisionEnter = [this, how](EventLog& self, const engine::Collision& c) {
      engine::GameObject& go = self.gameObject();
      switch (how) {
        case Removal::Destroy: world().Destroy(go); break;
        case Removal::DestroyImmediate: world().DestroyImmediate(go); break;
        case Removal::DestroyOther:
          // The ground is spared, as the late ball below needs it to land on.
          if (c.gameObject->name() != "Ground") world().DestroyImmediate(*c.gameObject);
          break;
        case Removal::Deactivate: go.SetActive(false); break;
        case Removal::DisableCollider: go.GetComponent<engine::Collider>()->SetEnabled(false); break;
      }
    };
    balls.emplace_back(&ball.gameObject());
  }
  Step(100);
  // The ground stays and a fresh ball still lands on it.
  engine::Rigidbody& late = Ball("Late", {5, 1, 0});
  // At x = 5 the late ball is away from the pile, so its resting height depends on the ground
  // alone.
  Step(60);
  EXPECT_NEAR(late.transform().position().y, 0.5f, 0.02f);
  // Only these two ways destroy every ball that is hit. Deactivating or disabling keeps the
  // objects, and DestroyOther can leave a ball behind.
  if (GetParam().how == Removal::Destroy || GetParam().how == Removal::DestroyImmediate) {
    for (auto& b : balls) EXPECT_FALSE(b);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveInCallbackTest,
                         ::testing::Values(RemovalCase{"Destroy", Removal::Destroy},
                                           RemovalCase{"DestroyImmediate", Removal::DestroyImmediate},
                                           RemovalCase{"DestroyOther", Removal::DestroyOther},
                                           RemovalCase{"Deactivate", Removal::Deactivate},
                                           RemovalCase{"DisableCollider", Removal::DisableCollider}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, ATriggerDestroyingWhatEntersLeavesLaterReceiversWithNothing) {
  engine::GameObject& zone = Object("Zone");
  auto& trigger = zone.AddComponent<engine::SphereCollider>();
  trigger.radius = 2;
  trigger.isTrigger = true;
  auto& first = zone.AddComponent<EventLog>();
  auto& second = zone.AddComponent<EventLog>();
  // Both logs are on the zone, and the first destroys the gem while the event is still being
  // handed out. The second must be skipped, since the collider it would be given no longer exists.
  first.onTriggerEnter = [this](EventLog&, engine::Collider& other) { world().DestroyImmediate(other.gameObject()); };
  engine::Rigidbody& gem = Ball("Gem", {0, 0, 0});
  gem.useGravity = false;
  Step(3);
  EXPECT_THAT(first.Kinds(), ElementsAre("TriggerEnter Gem"));
  EXPECT_TRUE(second.events.empty());
}

TEST_F(PhysicsTest, AFastBallDoesNotTunnelThroughAThinWall) {
  engine::GameObject& wall = Object("Wall", {10, 0, 0});
  wall.AddComponent<engine::BoxCollider>().size = {0.1f, 4, 4};
  engine::Rigidbody& ball = Ball("Ball", {0, 0, 0}, 0.25f);
  ball.useGravity = false;
  // Checked only at the ends of steps, the centre would go from 9 to 12 while the wall lies
  // between 9.95 and 10.05, and the ball would touch it at neither place. The contact has to be
  // found along the path.
  ball.SetVelocity({150, 0, 0});  // 3 units per step against a wall 0.1 thick
  auto& log = ball.gameObject().AddComponent<EventLog>();
  Step(10);
  EXPECT_LT(ball.transform().position().x, 10);
  EXPECT_EQ(log.Count("CollisionEnter"), 1);
}

TEST_F(PhysicsTest, ATriggerOnAMovingBodyReportsToTheBodysObject) {
  engine::GameObject& carrier = Object("Carrier", {0, 0, 0});
  auto& rb = carrier.AddComponent<engine::Rigidbody>();
  rb.useGravity = false;
  carrier.AddComponent<engine::SphereCollider>().radius = 0.25f;
  engine::GameObject& sensor = Object("Sensor", {0, 0, 0}, &carrier.transform());
  auto& field = sensor.AddComponent<engine::SphereCollider>();
  field.radius = 1;
  field.isTrigger = true;
  // The log is on the carrier, not on the sensor, so the trigger event must travel to the object
  // that holds the body.
  auto& log = carrier.AddComponent<EventLog>();
  Object("Post", {4, 0, 0}).AddComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  rb.SetVelocity({1, 0, 0});
  // The post's near face is at 3.9. At 0.02 units per step the sensor of radius 1 gets there after
  // about 145 steps and the body of radius 0.25 after about 183.
  Step(200);
  // The sensor reaches the post first; then the body itself runs into it.
  ASSERT_GE(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].kind, "TriggerEnter");
  EXPECT_EQ(log.events[0].other, "Post");
  EXPECT_EQ(field.attachedRigidbody(), &rb);
  EXPECT_EQ(log.Count("CollisionEnter"), 1);
}
