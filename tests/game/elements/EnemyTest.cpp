/*
 * Runs enemies in a live engine world and reads the outcome from their body, tag, material and
 * collider. A test builds an enemy, arms it with SetEnemy and steps the world; from then on the
 * controller pushes it towards its target until it is stopped. EnemyZoneTest adds the system that
 * counts entries into the pen, and EnemyCollectTest adds a ball that rolls into the enemy. Trigger
 * entries are made by jumps: an object is stepped once outside the zone, moved to its centre and
 * stepped again. Random force factors are met with ranges, not exact values.
 */
#include <memory>
#include <vector>

#include "ElementsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/elements/EnemyController.h"
#include "game/elements/EnemySystem.h"

namespace elementstest {
namespace {

using Enemy::EnemyController;
using Enemy::EnemySystem;

class EnemyTest : public ElementsTest {
 protected:
  // The base fixture goes first, as it prepares the world the tests build in. Both materials are
  // made from the same name, so the pointer alone tells which of them a renderer holds.
  void SetUp() override {
    ElementsTest::SetUp();
    chasing = std::make_shared<engine::Material>("lit");
    stopped = std::make_shared<engine::Material>("lit");
  }

  // A weightless enemy of mass 1, as the scene contract has it: body, renderer and collider on
  // its own object, tagged "Death".
  EnemyController& MakeEnemy(engine::Vec3 position, float moveForce = 10) {
    auto& go = FloatingSphere("Enemy", position, kEnemyLayer);
    go.SetTag("Death");
    go.AddComponent<engine::MeshRenderer>().SetSharedMaterial(chasing);
    // The controller is added after the body, collider and renderer are in place. Its fields are
    // set once AddComponent has returned, before the first frame.
    auto& enemy = go.AddComponent<EnemyController>();
    enemy.MoveForce = moveForce;
    enemy.MaterialOnTrigger = stopped;
    return enemy;
  }
  // A chase target need be no real ball, because SetEnemy takes nothing but a transform.
  engine::GameObject& Target(engine::Vec3 position) { return Object("Target", position, kPlayerLayer); }
  engine::GameObject& Pen(engine::Vec3 position) {
    auto& go = StaticBox("Pen", position, {2, 2, 2}, kTriggerLayer, true);
    // The tag is what makes a trigger box a pen. A box of the same size on the same layer without
    // it leaves enemies alone, as OtherTriggersDoNotStopEnemies shows.
    go.SetTag("TriggerZone");
    return go;
  }
  static engine::Rigidbody& Body(EnemyController& e) { return *e.gameObject().GetComponent<engine::Rigidbody>(); }

  std::shared_ptr<engine::Material> chasing, stopped;
};

TEST_F(EnemyTest, AnArmedEnemyRollsTowardsTheBall) {
  // The direction to the target is at first about (0.51, 0, 0.86). One second at force 10 on mass
  // 1 thus gives some 8.6 m/s forward before the random factor, and the sideways part is smaller
  // and pushed less often. The bounds of 5 and 0.5 leave room for the random draws.
  auto& target = Target({6, 0, 10});
  EnemyController& enemy = MakeEnemy({0, 0, 0});
  Run(0.5f);
  EXPECT_EQ(Body(enemy).speed(), 0) << "idle until armed";

  enemy.SetEnemy(target.transform());
  EXPECT_TRUE(enemy.isChasing());
  // Checked before any frame has run: SetEnemy itself records the position, so an enemy has
  // somewhere to go even if its first look is blocked.
  EXPECT_EQ(enemy.lastSeenPosition(), target.transform().position());
  Run(1.0f);
  const engine::Vec3 v = Body(enemy).velocity();
  EXPECT_GT(v.z, 5) << "the forward part is always pushed";
  EXPECT_GT(v.x, 0.5f) << "the sideways part about half of the steps";
  EXPECT_LT(v.x, v.z);
  EXPECT_EQ(v.y, 0) << "no vertical push";
}

TEST_F(EnemyTest, TheChaseForceIsMoveForceTimesARandomFactor) {
  auto& target = Target({0, 0, 100});
  EnemyController& enemy = MakeEnemy({0, 0, 0});
  enemy.SetEnemy(target.transform());
  // Straight ahead, so every step pushes along z with 10 × (0.85 … 1.3) for 0.02 s.
  float last = 0;
  // The first frame after arming must already push. Twenty frames are 0.4 s, in which the enemy
  // covers about a metre, so the target 100 m ahead stays straight ahead.
  for (int i = 0; i < 20; ++i) {
    Frame();
    const float gain = Body(enemy).velocity().z - last;
    // Each step must add between 0.17 and 0.26 m/s (10 × 0.85 × 0.02 and 10 × 1.3 × 0.02). The
    // 1e-4 absorbs the rounding of a difference between two growing floats.
    EXPECT_GE(gain, 10 * 0.85f * kStep - 1e-4f);
    EXPECT_LE(gain, 10 * 1.3f * kStep + 1e-4f);
    last = Body(enemy).velocity().z;
  }
}

TEST_F(EnemyTest, AHiddenBallIsHuntedWhereItWasLastSeen) {
  StaticBox("Wall", {0, 0, 5}, {20, 4, 1});
  auto& target = Target({0, 0, 2});
  // With no move force the enemy stays near the origin, so the lines of sight keep their geometry.
  EnemyController& enemy = MakeEnemy({0, 0, 0}, 0);
  enemy.SetEnemy(target.transform());
  Frame();
  EXPECT_EQ(enemy.lastSeenPosition(), engine::Vec3(0, 0, 2));

  // The line from the origin to (3, 0, 9) crosses z = 5 at x = 1.67, well within the wall's 20 m
  // width, so the view is blocked and the old position has to stay.
  target.transform().SetPosition({3, 0, 9});  // behind the wall
  Run(0.2f);
  EXPECT_EQ(enemy.lastSeenPosition(), engine::Vec3(0, 0, 2));

  target.transform().SetPosition({-4, 0, 3});  // in view again
  Frame();
  EXPECT_EQ(enemy.lastSeenPosition(), engine::Vec3(-4, 0, 3));
}

TEST_F(EnemyTest, OnlyLayersOfTheHitMaskBlockTheView) {
  // Same layout as the wall test except for the layer. The line of sight now passes through the
  // box, so the new position is taken over at the next frame.
  StaticBox("Glass", {0, 0, 5}, {20, 4, 1}, kGroundLayer);
  auto& target = Target({0, 0, 2});
  EnemyController& enemy = MakeEnemy({0, 0, 0}, 0);
  enemy.SetEnemy(target.transform());
  target.transform().SetPosition({3, 0, 9});
  Frame();
  EXPECT_EQ(enemy.lastSeenPosition(), engine::Vec3(3, 0, 9));
}

TEST_F(EnemyTest, AStuckEnemyIsKickedAtMostEveryTwoSeconds) {
  auto& target = Target({0, 0, 100});
  EnemyController& enemy = MakeEnemy({0, 0, 0}, 0);  // only the kicks move it
  Body(enemy).drag = 25;                             // and it comes to rest quickly
  enemy.SetEnemy(target.transform());

  std::vector<float> kicks;
  float before = 0;
  // 250 frames are 5 s: room for kicks at about 0.2, 2.2 and 4.2 s, while a fourth would come at
  // 6.2 s.
  for (int i = 1; i <= 250; ++i) {
    Frame();
    const float speed = Body(enemy).speed();
    // A kick shows as a jump in speed from one frame to the next. The threshold of 0.1 ignores
    // rounding, and the decay under drag is a fall, so each kick is noted once, at the frame it
    // happens.
    if (speed > before + 0.1f) kicks.push_back(static_cast<float>(engine::Time::time()));
    before = speed;
  }
  ASSERT_EQ(kicks.size(), 3u);
  // 0.2 s after arming, give or take a step of float rounding in the timer.
  EXPECT_GE(kicks[0], 0.2f - 1e-4f);
  EXPECT_LE(kicks[0], 0.24f + 1e-4f);
  EXPECT_NEAR(kicks[1] - kicks[0], 2.0f, 0.05f);
  EXPECT_NEAR(kicks[2] - kicks[1], 2.0f, 0.05f);
}

TEST_F(EnemyTest, AKickIsPushForceAlongTheSteering) {
  auto& target = Target({0, 0, 100});
  EnemyController& enemy = MakeEnemy({0, 0, 0}, 0);
  enemy.SetEnemy(target.transform());
  // The enemy has to stand still for 0.2 s before it is kicked. The first run stops short of that,
  // and the second ends at 0.24 s, just after the first kick and long before the next.
  Run(0.1f);
  EXPECT_EQ(Body(enemy).speed(), 0);
  Run(0.14f);
  // One step of 40 on a mass of 1 (the engine divides the drag in after the push).
  EXPECT_NEAR(Body(enemy).velocity().z, 40 * kStep, 0.01f);
  EXPECT_NEAR(Body(enemy).velocity().x, 0, 1e-5f);
}

TEST_F(EnemyTest, AMovingEnemyIsNeverKicked) {
  auto& target = Target({0, 0, 100});
  EnemyController& enemy = MakeEnemy({0, 0, 0}, 0);
  // The target lies along z too, so a kick would show as 0.8 m/s added to this 1 m/s. Three
  // seconds are far more than the 0.2 s after which a resting enemy is kicked.
  Body(enemy).SetVelocity({0, 0, 1});
  enemy.SetEnemy(target.transform());
  Run(3);
  EXPECT_NEAR(Body(enemy).velocity().z, 1, 1e-4f);
}

TEST_F(EnemyTest, StopEnemyEndsThePushing) {
  auto& target = Target({0, 0, 100});
  EnemyController& enemy = MakeEnemy({0, 0, 0});
  enemy.SetEnemy(target.transform());
  Run(0.5f);
  enemy.StopEnemy();
  const engine::Vec3 v = Body(enemy).velocity();
  // The difference of the whole vectors is checked, so neither speed nor direction may change:
  // StopEnemy ends the force but does not brake.
  Run(1);
  EXPECT_FALSE(enemy.isChasing());
  EXPECT_NEAR(glm::length(Body(enemy).velocity() - v), 0, 1e-4f) << "it rolls out";
}

TEST_F(EnemyTest, AfterAWinEnemiesFloatThroughWallsTowardsTheBall) {
  StaticBox("Wall", {0, 0, 3}, {20, 4, 1});
  auto& target = Target({0, 0, 8});
  EnemyController& enemy = MakeEnemy({0, 0, 0});
  // MakeEnemy's body is weightless, so gravity is switched on here to let the test see SetTrigger
  // switch it off.
  enemy.gameObject().GetComponent<engine::Rigidbody>()->useGravity = true;
  enemy.SetEnemy(target.transform());  // seen from here only through the wall: aims at its spot
  enemy.SetTrigger();

  auto& rb = Body(enemy);
  EXPECT_FALSE(rb.useGravity);
  EXPECT_EQ(rb.drag, 3);
  EXPECT_FALSE(enemy.gameObject().GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(enemy.isChasing());
  Run(6);
  // 3.5 is the far face of the wall: its centre at 3 plus half its thickness of 1.
  EXPECT_GT(enemy.transform().position().z, 3.5f) << "through the wall";
  EXPECT_NEAR(enemy.transform().position().y, 0, 1e-3f) << "no falling";
}

class EnemyZoneTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    auto& go = Object("Enemy system");
    auto& sounds = go.AddComponent<Audio::SoundController>();
    // The volume range of 0.2 to 0.3 is kept away from 1, so a volume of 1 at the source can't
    // have been drawn from it.
    sounds.Sounds.push_back({Clip("all in"), {0.2f, 0.3f}, {1, 1}});
    // Nothing here hands the sound controller over; the system finds the one on its own object, so
    // that is added first.
    system = &go.AddComponent<EnemySystem>();
    system->OnAllInTrigger.AddListener([this] { ++allIn; });
  }
  // Arms `count` enemies and drops each into the pen in turn.
  std::vector<EnemyController*> Herd(int count, engine::GameObject& pen) {
    // The enemies start 3 m apart at x = -20, -17, -14 and so on, 10 m behind a pen at the origin.
    // `pen` may be any trigger object. The returned pointers belong to the world, not to the list.
    auto& target = Target({0, 0, 50});
    std::vector<EnemyController*> out;
    for (int i = 0; i < count; ++i) {
      EnemyController& e = MakeEnemy({static_cast<float>(i) * 3 - 20, 0, -10});
      e.SetEnemy(target.transform());
      out.push_back(&e);
    }
    Frame();
    // A frame after each move makes the entries arrive one by one, so the count goes through every
    // value up to the threshold.
    for (auto* e : out) {
      e->transform().SetPosition(pen.transform().position());
      Frame();
    }
    return out;
  }

  EnemySystem* system = nullptr;
  int allIn = 0;
};

TEST_F(EnemyZoneTest, TheThirdEntryFiresTheListAndTheSoundOnce) {
  auto& pen = Pen({0, 0, 0});
  auto enemies = Herd(2, pen);
  EXPECT_EQ(system->enemiesInTrigger(), 2);
  EXPECT_EQ(allIn, 0);
  auto& source = *system->SoundController->AudioSource;
  EXPECT_FALSE(source.clip);

  // The system keeps its count between calls of Herd, so this one enemy is the third entry.
  auto more = Herd(1, pen);
  EXPECT_EQ(system->enemiesInTrigger(), 3);
  EXPECT_EQ(allIn, 1);
  ASSERT_TRUE(source.clip);
  EXPECT_EQ(source.clip->name(), "all in");
  EXPECT_EQ(source.volume, 1.0f) << "an explicit full volume, not the entry's range";

  // Emptied so that a second play would show; the fourth entry must leave it empty.
  source.clip = nullptr;
  Herd(1, pen);
  EXPECT_EQ(system->enemiesInTrigger(), 4);
  EXPECT_EQ(allIn, 1);
  EXPECT_FALSE(source.clip);
}

TEST_F(EnemyZoneTest, AnEnemyInThePenStopsAndTurnsIntoAGem) {
  auto& pen = Pen({0, 0, 0});
  // The list Herd returns dies at the end of this statement, but the enemy lives on in the world,
  // so the reference stays good.
  EnemyController& enemy = *Herd(1, pen)[0];
  EXPECT_FALSE(enemy.isChasing());
  EXPECT_TRUE(enemy.isStopped());
  EXPECT_EQ(enemy.gameObject().tag(), "Gem");
  EXPECT_EQ(Body(enemy).drag, 2);
  EXPECT_EQ(enemy.gameObject().GetComponent<engine::Renderer>()->sharedMaterial(), stopped);

  const engine::Vec3 v = Body(enemy).velocity();
  Run(0.5f);
  // The strict comparison needs an enemy that is moving when it is stopped; the pushes during Herd
  // see to that.
  EXPECT_LT(Body(enemy).speed(), glm::length(v)) << "slowed by its drag, no longer pushed";
}

TEST_F(EnemyZoneTest, LeavingAndReenteringThePenCountsAgain) {
  auto& pen = Pen({0, 0, 0});
  EnemyController& enemy = *Herd(1, pen)[0];
  enemy.transform().SetPosition({0, 0, 10});
  Frame();
  enemy.transform().SetPosition({0, 0, 0});
  Frame();
  // The count is of entries, not of different enemies: leaving takes nothing off, and an enemy
  // that is already stopped counts again.
  EXPECT_EQ(system->enemiesInTrigger(), 2);
}

TEST_F(EnemyZoneTest, OtherTriggersDoNotStopEnemies) {
  auto& zone = StaticBox("Camera cut", {0, 0, 0}, {2, 2, 2}, kTriggerLayer, true);
  EnemyController& enemy = *Herd(1, zone)[0];
  EXPECT_TRUE(enemy.isChasing());
  EXPECT_EQ(enemy.gameObject().tag(), "Death");
  EXPECT_EQ(system->enemiesInTrigger(), 0);
}

TEST_F(EnemyTest, WithoutACounterThePenStillStopsAndRetags) {
  // The case rests on there being no system, so the test ends here if an instance is still
  // registered.
  ASSERT_FALSE(EnemySystem::Instance);
  auto& pen = Pen({0, 0, 0});
  auto& target = Target({0, 0, 50});
  EnemyController& enemy = MakeEnemy({0, 0, -10});
  enemy.SetEnemy(target.transform());
  Frame();
  enemy.transform().SetPosition(pen.transform().position());
  Frame();
  EXPECT_TRUE(enemy.isStopped());
  EXPECT_EQ(enemy.gameObject().tag(), "Gem");
}

TEST_F(EnemyTest, AnEnemyThatIgnoresThePenKeepsChasing) {
  auto& pen = Pen({0, 0, 0});
  auto& target = Target({0, 0, 50});
  EnemyController& enemy = MakeEnemy({0, 0, -10});
  // Cleared before the entry, since the flag is what decides whether the pen has an effect.
  enemy.StopOnEnterTrigger = false;
  enemy.SetEnemy(target.transform());
  Frame();
  enemy.transform().SetPosition(pen.transform().position());
  Frame();
  EXPECT_TRUE(enemy.isChasing());
  EXPECT_FALSE(enemy.isStopped());
  EXPECT_EQ(enemy.gameObject().tag(), "Death");
}

class EnemyCollectTest : public EnemyTest {
 protected:
  // The ball sent at the enemy from 2 m away at 3 m/s.
  Player::PlayerController& Bump(EnemyController& enemy) {
    // The centres are 2 m apart, so at 3 m/s the surfaces meet in less than 0.67 s. The 60 frames
    // (1.2 s) or 1.5 s that the tests run are ample.
    Player::PlayerController& ball = Ball(enemy.transform().position() + engine::Vec3(-2, 0, 0));
    ball.OnReceivePoint += [this](std::int32_t p) { points.push_back(p); };
    ball.gameObject().GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});
    return ball;
  }
  // The enemy is not armed first: the pen stops an idle one just the same, and it then rests at
  // the centre. The check is an EXPECT because a gtest ASSERT can't be used in a function that
  // returns a value.
  EnemyController& StoppedEnemy() {
    auto& pen = Pen({0, 0, 0});
    EnemyController& enemy = MakeEnemy({0, 0, -10});
    Frame();
    enemy.transform().SetPosition(pen.transform().position());
    Frame();
    EXPECT_TRUE(enemy.isStopped());
    return enemy;
  }
  std::vector<std::int32_t> points;
};

TEST_F(EnemyCollectTest, TouchingAStoppedEnemyGivesThreePointsAndItShrinksAway) {
  EnemyController& enemy = StoppedEnemy();
  Bump(enemy);
  // Ends at the frame the points arrive, so the checks below catch the shrinking near its start.
  for (int i = 0; i < 60 && points.empty(); ++i) Frame();
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points[0], 3);

  // Once collected it no longer blocks the ball: the collider is a trigger and the body is frozen
  // in place.
  auto* collider = enemy.gameObject().GetComponent<engine::Collider>();
  EXPECT_TRUE(collider->isTrigger);
  EXPECT_EQ(Body(enemy).constraints, engine::RigidbodyConstraints::FreezeAll);
  EXPECT_LT(enemy.transform().localScale().x, 1);

  // 0.3 s of real time, also with the game paused.
  engine::Time::SetTimeScale(0);
  // Ten frames are 0.2 s, short of the 0.3 s, so the object must still be there. The six below
  // bring it to 0.32 s, when it must be gone.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(enemy.gameObject().activeSelf());
  EXPECT_GT(enemy.transform().localScale().x, 0);
  EXPECT_LT(enemy.transform().localScale().x, 0.1f) << "exponential: most of it goes at once";
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_FALSE(enemy.gameObject().activeSelf());
  EXPECT_EQ(enemy.transform().localScale(), engine::Vec3(0));
  // The time scale is static state and is put back by hand. The checks since the pause are
  // EXPECTs, so this line is reached even if one fails.
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(std::count(points.begin(), points.end(), 3), 1);
}

TEST_F(EnemyCollectTest, TouchingAChasingEnemyGivesNothing) {
  EnemyController& enemy = MakeEnemy({0, 0, 0}, 0);
  Bump(enemy);
  Run(1.5f);
  EXPECT_TRUE(points.empty());
  EXPECT_FALSE(enemy.gameObject().GetComponent<engine::Collider>()->isTrigger);
}

TEST_F(EnemyCollectTest, AStoppedEnemyThatIgnoresThePenIsNotCollectable) {
  EnemyController& enemy = MakeEnemy({0, 0, 0}, 0);
  enemy.StopOnEnterTrigger = false;
  Bump(enemy);
  Run(1.5f);
  EXPECT_TRUE(points.empty());
}

TEST_F(EnemyCollectTest, OtherObjectsDoNotCollect) {
  EnemyController& enemy = StoppedEnemy();
  // A ball exists but stays far away, so what is tested is who touches the enemy. The rock comes
  // at it from the same distance and speed as Bump's ball.
  Ball({20, 0, 20});
  auto& rock = FloatingSphere("Rock", {-2, 0, 0}, 0);
  rock.GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});
  Run(1.5f);
  EXPECT_TRUE(enemy.gameObject().activeSelf());
  EXPECT_FALSE(enemy.gameObject().GetComponent<engine::Collider>()->isTrigger);
}

}  // namespace
}  // namespace elementstest
