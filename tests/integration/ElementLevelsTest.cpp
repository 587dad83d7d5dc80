// The level elements in small levels of their own, played through the executable's run on
// the real assets and Bullet physics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/elements/Platform.h"
#include "game/level/PlayerController.h"

using namespace runtest;

namespace {

class ElementLevelTest : public GameRunTest {
 protected:
  // A run of tests/fixtures/elements/<name>.scene, played as the level after the build's.
  app::Options Level(const std::string& name, bool autopilot = true) const {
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
    engine::GameObject* go = run->engine().world().Find(object);
    EXPECT_NE(go, nullptr) << object;
    return *go->GetComponent<T>();
  }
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
  engine::Transform* before = ball.transform().parent();
  bool rode = false;
  float farthest = 0;
  while (run->session().result() == app::AttemptResult::None) {
    ASSERT_TRUE(run->Frame());
    if (ball.transform().parent() == &lift.transform()) {
      rode = true;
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
  lift.OnMoveStart += [&] { targets.push_back(lift.index()); };
  while (lift.transform().position().z < 10) ASSERT_TRUE(run->Frame());

  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(Frames(1));  // the step already under way
  const engine::Vec3 held = lift.transform().position();
  ASSERT_TRUE(Frames(60));
  EXPECT_EQ(lift.transform().position(), held) << "no move while the time scale is 0";
  engine::Time::SetTimeScale(1);

  while (targets.size() < 4) ASSERT_TRUE(run->Frame());
  // A, B, C, B, A: the legs after the first one, into A.
  EXPECT_EQ(targets, (std::vector<int>{1, 2, 1, 0}));
}

}  // namespace
