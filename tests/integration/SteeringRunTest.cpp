// Steering as a player meets it on the real levels: a key let go stops pushing at once, a
// ball let go on a moving platform rides it, and short taps get a ball onto a button.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "game/elements/Button.h"
#include "game/elements/Door.h"
#include "game/elements/Platform.h"
#include "game/level/CameraController.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"

using namespace runtest;

namespace {

class SteeringRunTest : public GameRunTest {
 protected:
  // The level under way: its ball spawned and the loading cover gone.
  Player::PlayerController& StartLevel(int level, float frameStep, std::int64_t frames) {
    app::Options o = Options();
    o.level = level;
    o.fixedDeltaTime = frameStep;
    o.frames = frames;
    Start(o);
    while (!Player::PlayerController::Instance || System::LoadingSystem::Instance->IsLoading())
      EXPECT_TRUE(run->Frame());
    for (int i = 0; i < 120 && System::LoadingSystem::Instance->Loading.CanvasObj->enabled(); ++i)
      EXPECT_TRUE(run->Frame());
    return *Player::PlayerController::Instance;
  }
  engine::InputModule& input() { return *run->engine().FindModule<engine::InputModule>(); }
  // A key held for `seconds` from now through the input script's keydown and keyup, as a
  // player's key; then frames until `then` seconds after the press. False when the run ended.
  bool TapKey(const std::string& key, float seconds, float then) {
    const double now = engine::Time::unscaledTime();
    const std::string script = "[{\"at\": " + std::to_string(now) + ", \"keydown\": \"" + key +
                               "\"}, {\"at\": " + std::to_string(now + seconds) + ", \"keyup\": \"" + key + "\"}]";
    input().SetScript(engine::ScriptedInput::Parse(engine::ParseJson(script, "taps.json"), "taps.json"));
    while (engine::Time::unscaledTime() - now < then)
      if (!run->Frame()) return false;
    return true;
  }
  void TapOverLevelFoursButton(float step, float tap);
  static std::string ArrowTowards(engine::Vec3 direction) {
    const engine::Transform& camera = Camera::CameraController::Instance->transform();
    const float ahead = glm::dot(direction, camera.forward());
    const float aside = glm::dot(direction, camera.right());
    if (std::abs(ahead) >= std::abs(aside)) return ahead > 0 ? "UpArrow" : "DownArrow";
    return aside > 0 ? "RightArrow" : "LeftArrow";
  }
};

void SteeringRunTest::TapOverLevelFoursButton(float step, float tap) {
  const int level = BuildIndexOf("scenes/levels/Level 4.scene");
  ASSERT_GT(level, 0);
  Player::PlayerController& ball = StartLevel(level, step, 100000);
  engine::GameObject* button = run->engine().world().Find("First Button");
  ASSERT_NE(button, nullptr);
  auto& cap = *button->GetComponentInChildren<Prefabs::Elements::Button::Button>();
  auto& door = *run->engine().world().Find("First Door")->GetComponent<Prefabs::Elements::Door::Door>();
  ASSERT_FALSE(door.Open);
  const engine::Vec3 centre = button->transform().position();
  ball.transform().SetPosition(engine::Vec3(centre.x, centre.y + 0.5f, centre.z - 1.4f));
  ball.body().SetVelocity(engine::Vec3(0));
  ball.body().SetAngularVelocity(engine::Vec3(0));
  ASSERT_TRUE(Frames(static_cast<int>(1.0f / step)));
  ASSERT_FALSE(cap.pushingDown()) << "already on the button";

  // A tap, a second to see what it did, and while the cap sinks, a wait for the press.
  int taps = 0;
  while (!door.Open) {
    ASSERT_LT(taps, 12) << "the door still shut after " << taps << " taps";
    ASSERT_TRUE(TapKey("UpArrow", tap, 1.0f));
    ++taps;
    for (int i = 0; i < static_cast<int>(1.5f / step) && cap.pushingDown() && !door.Open; ++i) ASSERT_TRUE(run->Frame());
  }
  EXPECT_TRUE(cap.pushingDown()) << "the door opened under a ball that stays on the cap";

  // Then out of the sunk cap and past the far ramp's foot by the same taps.
  const float beyond = centre.z + 1.5f;
  int more = 0;
  for (; more < 10 && ball.transform().position().z < beyond; ++more) {
    ASSERT_TRUE(TapKey("UpArrow", tap, 1.0f));
  }
  EXPECT_GT(ball.transform().position().z, beyond) << "still on the button after " << more << " more taps, at z " << ball.transform().position().z - centre.z << " from its centre";
}

// Right held for 1 s through the keyboard's path, then let go: at every frame rate the
// steering (and with it the force, full for any input) is gone within 0.05 s of the release,
// after which the sideways speed only falls.
TEST_F(SteeringRunTest, ReleasingAKeyStopsTheSidewaysForceWithinAFiftiethOfASecond) {
  for (const float step : {1.0f / 60, 1.0f / 40, 1.0f / 20}) {
    SCOPED_TRACE(step);
    Player::PlayerController& ball = StartLevel(1, step, 100000);
    ASSERT_TRUE(Frames(static_cast<int>(0.5f / step)));  // settled on the floor
    const engine::Vec3 right(1, 0, 0);  // the rig faces +z at the start of Level 1
    input().SetKeyHeld(engine::KeyCode::RightArrow, true);
    const double down = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() - down < 1.0) ASSERT_TRUE(run->Frame());
    const float pushed = glm::dot(ball.body().velocity(), right);
    ASSERT_GT(pushed, 2.0f) << "a second of full force";
    input().SetKeyHeld(engine::KeyCode::RightArrow, false);
    const double up = engine::Time::unscaledTime();
    while (ball.Input.x != 0) {
      ASSERT_TRUE(run->Frame());
      ASSERT_LE(engine::Time::unscaledTime() - up, 0.05 + 1e-6) << "still steering";
    }
    float last = glm::dot(ball.body().velocity(), right);
    for (int i = 0; i < static_cast<int>(0.5f / step); ++i) {
      ASSERT_TRUE(run->Frame());
      const float now = glm::dot(ball.body().velocity(), right);
      ASSERT_LE(now, last + 1e-4f) << "pushed after the release, frame " << i;
      last = now;
    }
    EXPECT_LT(last, pushed - 0.5f) << "braked once let go";
  }
}

// A ball rolled onto Level 3's ferry as it docks, then let go, rides a whole cycle on the
// deck: carried by the platform as its child, never sliding off its back.
TEST_F(SteeringRunTest, ABallLetGoOnTheFerryRidesAWholeCycleOnTheDeck) {
  const int level = BuildIndexOf("scenes/levels/Level 3.scene");
  ASSERT_GT(level, 0);
  Player::PlayerController& ball = StartLevel(level, 1.0f / 60, 100000);
  engine::GameObject* ferryObject = run->engine().world().Find("Ferry");
  ASSERT_NE(ferryObject, nullptr);
  auto& ferry = *ferryObject->GetComponent<Elements::Platform::Platform>();
  ASSERT_GE(ferry.MovePoints.size(), 2u);
  const engine::Vec3 dock = ferry.MovePoints.back();  // the stop by the start
  float cycle = 0;
  for (std::size_t i = 0; i < ferry.MovePoints.size(); ++i)
    cycle += glm::distance(ferry.MovePoints[i], ferry.MovePoints[(i + 1) % ferry.MovePoints.size()]) / ferry.MoveSpeed +
             ferry.WaitTime;

  // Until it docks there, then from the shore just before its edge, rolling on at 4 m/s.
  auto docked = [&] { return glm::distance(ferryObject->transform().position(), dock) < 0.01f; };
  while (docked()) ASSERT_TRUE(run->Frame());
  while (!docked()) ASSERT_TRUE(run->Frame());
  const engine::Vec3 start = run->engine().world().Find("Start")->transform().position();
  engine::Vec3 towards = dock - start;
  towards.y = 0;
  towards = glm::normalize(towards);
  const float deckTop = ferryObject->transform().position().y + 0.25f;
  ball.transform().SetPosition(dock - towards * 2.2f + engine::Vec3(0, deckTop + 0.5f - dock.y, 0));
  ball.body().SetVelocity(towards * 4.0f);
  for (int i = 0; i < 90 && ball.transform().parent() != &ferryObject->transform(); ++i) ASSERT_TRUE(run->Frame());
  ASSERT_EQ(ball.transform().parent(), &ferryObject->transform()) << "not on board";

  for (int frame = 0; frame < static_cast<int>(cycle * 60); ++frame) {
    ASSERT_TRUE(run->Frame());
    ASSERT_FALSE(ball.IsDead) << "fell at " << frame / 60.0f << " s";
    const engine::Vec3 local = ball.transform().position() - ferryObject->transform().position();
    ASSERT_LT(std::max(std::abs(local.x), std::abs(local.z)), 2.0f) << "off the deck at " << frame / 60.0f << " s";
    ASSERT_NEAR(local.y, 0.75f, 0.1f) << frame / 60.0f << " s";
    ASSERT_EQ(ball.transform().parent(), &ferryObject->transform()) << frame / 60.0f << " s";
  }
}

// A careful player waiting 2 units back from the shore of each of Level 3's platforms starts
// tapping towards it as it docks, short taps well apart: it waits for them and they are aboard
// before it leaves.
TEST_F(SteeringRunTest, ACarefulTapperFromBackOnTheShoreBoardsEachPlatformBeforeItLeaves) {
  const int level = BuildIndexOf("scenes/levels/Level 3.scene");
  ASSERT_GT(level, 0);
  struct Shore {
    const char* platform;
    engine::Vec3 fromDock;  // where the player waits: the shore's edge is 2 from the dock
  };
  const Shore shores[] = {{"Ferry", {0, 0, -4}}, {"Shuttle", {-4, 0, 0}}, {"Lift", {0, 0, -4}}};
  for (const Shore& shore : shores)
    for (const float tap : {0.2f, 0.3f})
      for (const float gap : {0.75f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << shore.platform << ", taps of " << tap << " s, " << gap << " s apart");
        Player::PlayerController& ball = StartLevel(level, 1.0f / 60, 100000);
        engine::GameObject* platform = run->engine().world().Find(shore.platform);
        ASSERT_NE(platform, nullptr);
        const engine::Vec3 dock = platform->GetComponent<Elements::Platform::Platform>()->MovePoints.back();
        auto docked = [&] { return glm::distance(platform->transform().position(), dock) < 0.01f; };
        ball.transform().SetPosition(engine::Vec3(dock.x, 0.5f, dock.z) + shore.fromDock);
        ball.body().SetVelocity(engine::Vec3(0));
        while (docked()) ASSERT_TRUE(run->Frame());
        while (!docked()) ASSERT_TRUE(run->Frame());
        // On board before the deck has pulled a ball's width away from the shore.
        auto near = [&] { return glm::distance(platform->transform().position(), dock) < 1.0f; };
        int taps = 0;
        while (ball.transform().parent() != &platform->transform() && near()) {
          ASSERT_LT(taps, 10);
          // The arrow that points most nearly at the platform as the camera now looks.
          ASSERT_TRUE(TapKey(ArrowTowards(dock - ball.transform().position()), tap, tap + gap));
          ++taps;
        }
        EXPECT_EQ(ball.transform().parent(), &platform->transform()) << "left behind after " << taps << " taps";
      }
}

// Level 4's first button from a standstill just short of its ramp, nudged on by taps of Up
// once a second, as a newcomer gives them, who waits while the cap sinks: the ball gets onto the
// cap and stays on it while it goes down, the door opens, and more taps take it off the far side.
TEST_F(SteeringRunTest, ShortTapsFromAStandstillGetTheBallOntoTheButtonAndItsDoorOpens) {
  for (const float step : {1.0f / 60, 1.0f / 30, 1.0f / 20})
    for (const float tap : {0.15f, 0.2f, 0.3f, 0.4f, 0.5f}) {
      SCOPED_TRACE(testing::Message() << "taps of " << tap << " s at frame steps of " << step << " s");
      TapOverLevelFoursButton(step, tap);
    }
}

// Wherever a ball comes to rest across Level 4's first button, the cap ends all the way up or
// all the way down with the door open: no spot holds a press begun and never finished (a ball
// beside the cap that it leaves as it sinks, and meets again as it rises).
TEST_F(SteeringRunTest, ABallLeftAnywhereOnTheButtonEndsAPressOrNeverStartsOne) {
  const int level = BuildIndexOf("scenes/levels/Level 4.scene");
  ASSERT_GT(level, 0);
  for (int i = -26; i <= 26; ++i) {
    const float offset = 0.05f * static_cast<float>(i);
    SCOPED_TRACE(testing::Message() << "left " << offset << " from the button's centre");
    Player::PlayerController& ball = StartLevel(level, 1.0f / 60, 100000);
    engine::GameObject* button = run->engine().world().Find("First Button");
    ASSERT_NE(button, nullptr);
    auto& cap = *button->GetComponentInChildren<Prefabs::Elements::Button::Button>();
    auto& door = *run->engine().world().Find("First Door")->GetComponent<Prefabs::Elements::Door::Door>();
    const engine::Vec3 centre = button->transform().position();
    ball.transform().SetPosition(engine::Vec3(centre.x, centre.y + 0.56f, centre.z + offset));
    ball.body().SetVelocity(engine::Vec3(0));
    ball.body().SetAngularVelocity(engine::Vec3(0));
    ASSERT_TRUE(Frames(240));
    const float y = cap.transform().localPosition().y;
    if (cap.pushingDown()) {
      EXPECT_FLOAT_EQ(y, cap.PressedPosY) << "a press that never ends";
      EXPECT_TRUE(door.Open);
    } else {
      EXPECT_FLOAT_EQ(y, cap.DefaultPosY) << "a cap that never comes up";
    }
  }
}

}  // namespace
