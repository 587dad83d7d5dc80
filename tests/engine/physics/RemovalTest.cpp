#include "PhysicsFixture.h"

namespace physicstest {
namespace {

// A fast body is swept, and Bullet keeps its speculative contacts until the next step: one
// switched off in a contact event must not leave them behind for the kinematic body that
// moves on before that step (the sanitizer build reads freed memory otherwise).
TEST_F(PhysicsTest, AFastBodyTakenOutOnContactLeavesNothingForTheNextStep) {
  // Carried by a moving parent, as a kinematic body pushes whatever it touches.
  engine::GameObject& carrier = Object("Carrier");
  engine::Rigidbody& catcher = Ball("Catcher", {0, 0, 0}, 1.0f, &carrier.transform());
  catcher.isKinematic = true;
  auto& log = catcher.gameObject().AddComponent<EventLog>();
  engine::Rigidbody& gem = Ball("Gem", {0, 4, 0}, 0.2f);
  gem.useGravity = false;
  log.onCollisionEnter = [](EventLog&, const engine::Collision& c) {
    if (c.gameObject) c.gameObject->SetActive(false);
  };
  Step();
  gem.SetVelocity({0, -40, 0});
  for (int i = 0; i < 20 && gem.gameObject().activeSelf(); ++i) Step();
  ASSERT_FALSE(gem.gameObject().activeSelf());
  EXPECT_EQ(log.Count("CollisionEnter"), 1);

  for (int i = 1; i <= 3; ++i) {
    carrier.transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
    Step();
  }
  EXPECT_EQ(log.Count("CollisionEnter"), 1);
}

}  // namespace
}  // namespace physicstest
