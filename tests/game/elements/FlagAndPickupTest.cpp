/*
 * Tests two trigger elements that pass an entry on: Flag raises the win event of the current ball,
 * and Pickup fires its own listener list. Neither remembers earlier entries, so leaving and coming
 * back counts again. Objects are stepped once outside the box, moved in and stepped again, because
 * an entry is noticed when the world steps.
 */
#include "ElementsFixture.h"
#include "game/elements/Flag.h"
#include "game/elements/Pickup.h"

namespace elementstest {
namespace {

class FlagTest : public ElementsTest {
 protected:
  engine::GameObject& Goal() {
    auto& go = StaticBox("Flag", {0, 0, 0}, {2, 2, 2}, kTriggerLayer, true);
    go.AddComponent<Objects::Flag>();
    return go;
  }
  // How often a ball spawned now wins when it rolls into the flag.
  int WinsOfANewBall() {
    Player::PlayerController& ball = Ball({0, 0, -5});
    int wins = 0;
    ball.OnWin += [&] { ++wins; };
    Frame();
    // From 5 m away straight to the centre of the box. The frame before it has settled the ball
    // outside, and the one after it reports the entry.
    ball.transform().SetPosition({0, 0, 0});
    Frame();
    return wins;
  }
};

TEST_F(FlagTest, EveryEntryRaisesTheBallsWinEvent) {
  Goal();
  Player::PlayerController& ball = Ball({0, 0, -5});
  int wins = 0;
  ball.OnWin += [&] { ++wins; };
  Frame();

  ball.transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(wins, 1);
  Run(0.2f);
  EXPECT_EQ(wins, 1) << "staying inside is one entry";

  // The flag keeps no memory: the game manager's handler is what ignores a second win.
  ball.transform().SetPosition({0, 0, 5});
  // The frame outside is needed: without it the flag would not see the ball leave, and the next
  // move would be no new entry.
  Frame();
  ball.transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(wins, 2);
}

TEST_F(FlagTest, AnythingEnteringCountsForTheCurrentBall) {
  Goal();
  Player::PlayerController& ball = Ball({0, 0, -5});
  int wins = 0;
  ball.OnWin += [&] { ++wins; };
  // The ball stays outside at z = -5 and wins all the same, since the event goes to the current
  // ball whatever has entered.
  auto& crate = FloatingSphere("Crate", {5, 0, 0}, 0);
  Frame();
  crate.transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(wins, 1);
}

TEST_F(FlagTest, WithNoBallNothingHappens) {
  Goal();
  auto& visitor = FloatingSphere("Visitor", {0, 0, -5}, kPlayerLayer);
  Frame();
  // The flag has to cope with an empty Instance, so the test is void if a ball is left over.
  ASSERT_FALSE(Player::PlayerController::Instance);
  visitor.transform().SetPosition({0, 0, 0});
  Frame();

  // The flag is left as it was: a ball spawned later wins at its first entry.
  visitor.transform().SetPosition({0, 0, -5});
  // The visitor's exit needs no frame of its own: WinsOfANewBall steps one before it moves its
  // ball in.
  EXPECT_EQ(WinsOfANewBall(), 1);
}

TEST_F(FlagTest, ABallDestroyedWithItsLevelLeavesTheFlagHarmless) {
  Goal();
  Player::PlayerController& ball = Ball({0, 0, -5});
  Frame();
  engine->world().DestroyImmediate(*rig);
  engine->world().DestroyImmediate(ball.gameObject());
  auto& visitor = FloatingSphere("Visitor", {0, 0, -5}, kPlayerLayer);
  Frame();
  visitor.transform().SetPosition({0, 0, 0});
  Frame();
  // The entry above must not have reached the destroyed ball, so Instance has to be cleared
  // together with it.
  EXPECT_FALSE(Player::PlayerController::Instance);

  // The next level's ball is the one that wins, once.
  visitor.transform().SetPosition({0, 0, -5});
  EXPECT_EQ(WinsOfANewBall(), 1);
}

TEST_F(ElementsTest, PickupFiresItsListAtEveryEntryOfAnything) {
  auto& go = StaticBox("Pickup", {0, 0, 0}, {1, 1, 1}, kTriggerLayer, true);
  auto& pickup = go.AddComponent<Prefabs::Elements::Pickup::Pickup>();
  int fired = 0;
  pickup.OnPickupEvent.AddListener([&] { ++fired; });
  auto& a = FloatingSphere("A", {-5, 0, 0}, kPlayerLayer, 0.2f);
  auto& b = FloatingSphere("B", {5, 0, 0}, kEnemyLayer, 0.2f);
  Frame();

  a.transform().SetPosition({0, 0, 0});
  Frame();
  // The second object enters while the first is still inside. Each one's entry counts for itself,
  // whatever its layer.
  b.transform().SetPosition({0.1f, 0, 0});
  Frame();
  EXPECT_EQ(fired, 2);
  a.transform().SetPosition({-5, 0, 0});
  Frame();
  a.transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(fired, 3) << "no count and no self-removal";
}

TEST_F(ElementsTest, APickupWithAnEmptyListDoesNothing) {
  auto& go = StaticBox("Pickup", {0, 0, 0}, {1, 1, 1}, kTriggerLayer, true);
  go.AddComponent<Prefabs::Elements::Pickup::Pickup>();
  auto& a = FloatingSphere("A", {-5, 0, 0}, kPlayerLayer, 0.2f);
  Frame();
  a.transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_TRUE(go.activeSelf());
  EXPECT_TRUE(go.GetComponent<engine::Collider>()->enabled()) << "it stays a pickup";
  EXPECT_TRUE(a.activeSelf());
}

}  // namespace
}  // namespace elementstest
