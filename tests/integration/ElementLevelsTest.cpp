// The level elements in small levels of their own, played through the executable's run on
// the real assets and Bullet physics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "game/elements/Button.h"
#include "game/elements/Door.h"
#include "game/elements/EnemyController.h"
#include "game/elements/EnemySystem.h"
#include "game/elements/Platform.h"
#include "game/elements/Teleporter.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"

using namespace runtest;

namespace {

// Runs one small scene per test. A test starts a Level, waits for Ball() so that the scene's
// objects exist, looks up elements by object name and hooks their events, then steps frames until
// something happens. The references it gets belong to the running world and are valid only while
// that run lasts.
class ElementLevelTest : public GameRunTest {
 protected:
  // A run of tests/fixtures/elements/<name>.scene, played as the level after the build's.
  app::Options Level(const std::string& name, bool autopilot = true) const {
    // At 60 frames per second the 7200 frames give a level two minutes. Without the autopilot the
    // ball gets no steering unless the test adds an input script.
    app::Options o = Options();
    o.scene = std::string(FERROLUNE_TEST_FIXTURES) + "/elements/" + name + ".scene";
    o.autopilot = autopilot;
    o.frames = 7200;
    o.report = data / "report.json";
    return o;
  }
  // Frames until the ball is in the level.
  Player::PlayerController& Ball() {
    while (!Player::PlayerController::Instance) EXPECT_TRUE(run->Frame());
    return *Player::PlayerController::Instance;
  }
  template <class T>
  T& Element(const std::string& object) {
    // The name must belong to an object that carries a T itself; components on children are not
    // searched.
    engine::GameObject* go = run->engine().world().Find(object);
    EXPECT_NE(go, nullptr) << object;
    return *go->GetComponent<T>();
  }
  std::vector<Enemy::EnemyController*> Enemies() {
    engine::GameObject* root = run->engine().world().Find("Enemies");
    EXPECT_NE(root, nullptr);
    return root->GetComponentsInChildren<Enemy::EnemyController>(true);
  }
  // Plays whatever is left of the run and then reads its report, so it has to come last in a test.
  void ExpectWon() {
    ASSERT_EQ(Play(), 0);
    const auto report = Report();
    EXPECT_EQ(report["result"], "won");
    EXPECT_EQ(report["window"], "Win");
  }
};

TEST_F(ElementLevelTest, TheBallRidesThePlatformAcrossAndGetsItsParentBackOnTheFarSide) {
  Start(Level("Platform"));
  Player::PlayerController& ball = Ball();
  auto& lift = Element<Elements::Platform::Platform>("Lift");
  // Has to be read before boarding, because riding makes the platform the ball's parent.
  engine::Transform* before = ball.transform().parent();
  bool rode = false;
  float farthest = 0;
  while (run->session().result() == app::AttemptResult::None) {
    ASSERT_TRUE(run->Frame());
    if (ball.transform().parent() == &lift.transform()) {
      rode = true;
      // Measured only while the ball is a child of the platform, so the maximum reaches the far
      // stop at z = 13 only if the ball stayed aboard until then.
      farthest = std::max(farthest, lift.transform().position().z);
    }
  }
  EXPECT_TRUE(rode);
  EXPECT_NEAR(farthest, 13, 0.05f) << "aboard the whole way to the far stop";
  EXPECT_EQ(ball.transform().parent(), before) << "given back the parent it had before boarding";
  ExpectWon();
}

TEST_F(ElementLevelTest, ThePlatformPingPongsAndHaltsWhileTheTimeScaleIsZero) {
  Start(Level("Platform", false));
  Ball();
  auto& lift = Element<Elements::Platform::Platform>("Lift");
  // Quicker legs and waits from the second wait on.
  lift.MoveSpeed = 6;
  lift.WaitTime = 0.3f;
  std::vector<int> targets;
  // Notes the stop that each new leg heads for, which shows the order of travel without comparing
  // positions.
  lift.OnMoveStart += [&] { targets.push_back(lift.index()); };
  while (lift.transform().position().z < 10) ASSERT_TRUE(run->Frame());

  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(Frames(1));  // the step already under way
  const engine::Vec3 held = lift.transform().position();
  // A second's worth of frames; at speed 6 the platform would cover up to 6 units in that time if
  // it ignored the time scale.
  ASSERT_TRUE(Frames(60));
  EXPECT_EQ(lift.transform().position(), held) << "no move while the time scale is 0";
  // Needed before the next loop, which waits for further legs and would see none with time
  // stopped.
  engine::Time::SetTimeScale(1);

  while (targets.size() < 4) ASSERT_TRUE(run->Frame());
  // A, B, C, B, A: the legs after the first one, into A.
  EXPECT_EQ(targets, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(ElementLevelTest, StandingOnTheButtonOpensTheDoorAndLeavingItClosesIt) {
  Start(Level("Button"));
  Ball();
  // The button component sits on a child of the Switch object, so Element, which looks only at the
  // object itself, would not find it.
  auto& cap = *run->engine().world().Find("Switch")->GetComponentInChildren<Prefabs::Elements::Button::Button>();
  auto& gate = Element<Prefabs::Elements::Door::Door>("Gate");
  int opens = 0, closes = 0;
  gate.OnOpen += [&] { ++opens; };
  gate.OnClose += [&] { ++closes; };
  while (!cap.pushingDown()) ASSERT_TRUE(run->Frame());
  // Taken in the frame in which the cap first counts as pushed, so the check below measures the
  // delay from the first contact to the door's opening. Its tolerance of 0.05 s is three frames.
  const double pressed = engine::Time::time();
  while (opens == 0) ASSERT_TRUE(run->Frame());
  EXPECT_NEAR(engine::Time::time() - pressed, 1.25, 0.05) << "the template's full press";
  while (run->session().result() == app::AttemptResult::None) ASSERT_TRUE(run->Frame());
  // Counted over the whole run, so a door that flickered while the ball stood on or left the
  // button would fail here.
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(closes, 1) << "closing behind the ball, which still made it through";
  EXPECT_FALSE(gate.Open);
  ExpectWon();
}

TEST_F(ElementLevelTest, TheTeleportedBallArrivesUprightAtRestOneUnitBeforeThePad) {
  Start(Level("Teleporter"));
  Player::PlayerController& ball = Ball();
  auto& back = Element<Elements::Teleporter::Teleporter>("Pad Back");
  int arrivals = 0, refusals = 0;
  // Both events are hooked on the far pad, since it is the destination that reports whether
  // something arrived or was refused.
  back.OnTeleport += [&] { ++arrivals; };
  back.OnTeleportFail += [&] { ++refusals; };
  while (arrivals == 0) ASSERT_TRUE(run->Frame());
  // Placed by the trigger event, after the frame's physics.
  EXPECT_EQ(ball.transform().rotation(), engine::Quat(1, 0, 0, 0));
  // The arrival point is the centre of the pad's bounds plus one unit along its own up direction;
  // the next check gives the same point in world coordinates.
  EXPECT_LT(glm::distance(ball.transform().position(), back.bounds().center + back.transform().up()), 1e-4f);
  EXPECT_NEAR(glm::distance(ball.transform().position(), engine::Vec3(0, 0.9f, 25)), 0, 1e-3f);
  EXPECT_EQ(ball.body().velocity(), engine::Vec3(0));
  auto* sound = back.gameObject().GetComponent<engine::AudioSource>();
  EXPECT_NE(sound->clip->name().find("teleporter_arrive"), std::string::npos);

  // A crate of scale 1.2 pushed into the start pad is refused at the far one.
  auto prefab = run->engine().resources().Load<engine::Prefab>("prefabs/Crate.prefab");
  engine::GameObject& crate = engine::Instantiate(*prefab, {0, 0.7f, 3.8f}, engine::Quat(1, 0, 0, 0));
  crate.transform().SetLocalScale(engine::Vec3(1.2f));
  // Starts the crate at z = 3.8 with 3 units per second towards the pad, and the loop gives it at
  // most one second to get there.
  crate.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 3});
  for (int i = 0; i < 60 && refusals == 0; ++i) ASSERT_TRUE(run->Frame());
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(arrivals, 1);
  EXPECT_LT(crate.transform().position().z, 8) << "refused, it stays on the start island";
  // The same audio source played the arrival before, so the pad must have changed its clip for the
  // refusal.
  EXPECT_NE(sound->clip->name().find("teleporter_refuse"), std::string::npos);
  ExpectWon();
}

TEST_F(ElementLevelTest, HerdedEnemiesOpenTheDoorOnceAndACollectedOneShrinksAwayWhilePaused) {
  Start(Level("Enemies"));
  Ball();
  int allIn = 0;
  // Added before the enemies are herded, so that the count covers every firing of the event.
  Enemy::EnemySystem::Instance->OnAllInTrigger.AddListener([&] { ++allIn; });
  const auto enemies = Enemies();
  ASSERT_EQ(enemies.size(), 4u);
  for (auto* e : enemies) EXPECT_TRUE(e->isChasing()) << "armed by the game manager";

  // The first enemy the ball collects: 3 points, then 0.3 s of real time to vanish, paused.
  auto& manager = *System::GameManager::Instance;
  // Read before the collecting frame, so that the check measures the gain and not the total.
  int points = manager.Points;
  Enemy::EnemyController* collected = nullptr;
  while (!collected) {
    ASSERT_TRUE(run->Frame());
    for (auto* e : enemies)
      if (e->gameObject().GetComponent<engine::Collider>()->isTrigger) collected = e;
  }
  // The collected enemy is recognised by its collider having become a trigger. In that same frame
  // the points, the stop and the new tag must already be in place.
  EXPECT_EQ(manager.Points, points + 3);
  EXPECT_TRUE(collected->isStopped());
  EXPECT_EQ(collected->gameObject().tag(), "Gem");
  // Freezes game time so that only an animation running on real time can finish. At 60 frames per
  // second 0.3 s is 18 frames, and the tolerance allows 16 to 20.
  engine::Time::SetTimeScale(0);
  int frames = 0;
  while (collected->gameObject().activeSelf()) {
    ASSERT_TRUE(run->Frame());
    // Ends the test if the enemy never disappears; otherwise the loop would go on for the rest of
    // the run.
    ASSERT_LT(++frames, 40);
  }
  EXPECT_NEAR(frames / 60.0, 0.3, 0.04) << "shrunk away in real time";
  // The ball and the enemies need game time again to finish the level.
  engine::Time::SetTimeScale(1);

  while (run->session().result() == app::AttemptResult::None) ASSERT_TRUE(run->Frame());
  EXPECT_EQ(allIn, 1);
  EXPECT_EQ(Enemy::EnemySystem::Instance->enemiesInTrigger(), 4) << "the fourth entry fired nothing more";
  // After the win the enemies float on without colliders.
  for (auto* e : enemies) {
    // Collected enemies are inactive by now, so only those left in the level are checked.
    if (!e->gameObject().activeSelf()) continue;
    EXPECT_FALSE(e->gameObject().GetComponent<engine::Rigidbody>()->useGravity);
    EXPECT_FALSE(e->gameObject().GetComponent<engine::Collider>()->enabled());
  }
  ExpectWon();
}

TEST_F(ElementLevelTest, AfterADeathTheEnemiesStopPushing) {
  app::Options o = Level("Enemies", false);
  // Ten seconds are enough here: the ball is steered backwards from 2.5 s on, and the run has to
  // reach the loss before the frames end.
  o.frames = 600;
  o.inputScript = Script(R"([{"at": 2.5, "axis": "Vertical", "value": -1}])");  // off the back edge
  Start(o);
  Ball();
  const auto enemies = Enemies();
  while (!Player::PlayerController::Instance->IsDead) ASSERT_TRUE(run->Frame());
  // Half a second after the death, so that the enemies have had time to react.
  ASSERT_TRUE(Frames(30));
  for (auto* e : enemies) EXPECT_FALSE(e->isChasing());
  // A lost level still ends the run with exit code 0; the outcome is found only in the report.
  ASSERT_EQ(Play(), 0);
  EXPECT_EQ(Report()["result"], "lost");
}

// The level with one of each element is won by the autopilot.
TEST_F(ElementLevelTest, TheAutopilotWinsTheLevelWithEveryElement) {
  Start(Level("AllElements"));
  ExpectWon();
  // A win alone would not show that the herding worked, since the ball could reach the goal
  // without any points.
  EXPECT_GT(Report()["points"].get<int>(), 0) << "herded enemies collected on the way";
}

}  // namespace
