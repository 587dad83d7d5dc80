/*
 * Runs moving platforms in a live engine and checks their timing, way-point order, easing, sounds
 * and riders. MakePlatform fills in an inactive object and then activates it, which starts the
 * first leg at once; handlers a test attaches afterwards therefore first hear that leg's end and
 * the start of the second. Expected times follow from the default speed of 2 units per second and
 * the default wait of half a second. The time scale belongs to the whole engine, so tests that
 * change it must set it back before they rely on normal timing again.
 */
#include <memory>
#include <string>
#include <vector>

#include "ElementsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Time.h"
#include "game/elements/Platform.h"

namespace elementstest {
namespace {

using Elements::Platform::Platform;

class PlatformTest : public ElementsTest {
 protected:
  // A kinematic 4 × 0.5 × 4 deck at `at`; its settings come before it is created, as a scene
  // file's would.
  Platform& MakePlatform(engine::Vec3 at, std::vector<engine::Vec3> points, bool cycle = true, bool sounds = false,
                         Math::EaseType ease = Math::EaseType::Linear) {
    auto& go = engine->world().CreateObject("Platform");
    // Added to an active object, Platform would wake at once, before it had any way points.
    go.SetActive(false);
    go.transform().SetPosition(at);
    go.AddComponent<engine::BoxCollider>().size = {4, 0.5f, 4};
    go.AddComponent<engine::Rigidbody>().isKinematic = true;
    if (sounds) {
      auto& player = go.AddComponent<Audio::SoundController>();
      // The order is the meaning: entry 0 sounds at leg starts and loops, entry 1 at creation,
      // entry 2 at leg ends.
      player.Sounds = {{move, {1, 1}, {1, 1}, true}, {start}, {stop}};
    }
    auto& platform = go.AddComponent<Platform>();
    platform.MovePoints = std::move(points);
    platform.Cycle = cycle;
    platform.EaseType = ease;
    go.SetActive(true);
    return platform;
  }
  // The way-point index of every leg that starts within `seconds`.
  std::vector<int> Targets(Platform& p, float seconds) {
    // The first leg began inside MakePlatform, before this handler existed, so its index is put in
    // by hand. Call this last on a platform: the handler stays attached and refers to the local
    // list.
    std::vector<int> targets{p.index()};
    p.OnMoveStart += [&] { targets.push_back(p.index()); };
    Run(seconds);
    return targets;
  }
  // Null when there is no source or it has stopped, so comparing the result with a clip checks
  // both which sound it is and that it is being heard.
  static std::shared_ptr<engine::AudioClip> Playing(Platform& p) {
    auto* source = p.gameObject().GetComponent<engine::AudioSource>();
    return source && source->isPlaying() ? source->clip : nullptr;
  }

  // Made with the fixture object, before SetUp runs, so they outlive the engine restarts some
  // tests do. Three separate clips let a test tell by pointer which sound was chosen.
  std::shared_ptr<engine::AudioClip> move = Clip("move"), start = Clip("start"), stop = Clip("stop");
};

// 4 units at 2 units/s end at 2.0 s, and the half-second wait ends at 2.5 s. The readings at 2.1 s
// and 2.6 s fall just after each.
TEST_F(PlatformTest, AFourUnitLegAtDefaultSpeedTakesTwoSecondsThenWaitsHalfASecond) {
  Platform& p = MakePlatform({0, 0, 0}, {{4, 0, 0}, {0, 0, 0}});
  // -1 stands for "not yet", which the check for a wait still running relies on.
  float stoppedAt = -1, restartedAt = -1;
  p.OnMoveStop += [&] { stoppedAt = static_cast<float>(engine::Time::time()); };
  p.OnMoveStart += [&] { restartedAt = static_cast<float>(engine::Time::time()); };
  Run(1.0f);
  EXPECT_NEAR(p.transform().position().x, 2, 0.1f) << "half way after a second";
  Run(1.1f);
  EXPECT_NEAR(stoppedAt, 2.0f, 0.05f);
  EXPECT_NEAR(p.transform().position().x, 4, 1e-3f);
  EXPECT_LT(restartedAt, 0) << "still waiting";
  Run(0.5f);
  EXPECT_NEAR(restartedAt, 2.5f, 0.05f);
  EXPECT_EQ(p.index(), 1);
}

// With three points, a cycle goes from 2 back to 0, while ping-pong turns at either end: 0, 1, 2,
// 1, 0, 1, 2.
TEST_F(PlatformTest, TheWayPointsRunInCycleOrPingPongOrder) {
  struct Case {
    const char* name;
    std::vector<engine::Vec3> points;
    bool cycle;
    std::vector<int> targets;
  };
  const engine::Vec3 a{2, 0, 0}, b{2, 0, 2}, c{0, 0, 2};
  const std::vector<Case> cases = {
      {"cycle", {a, b, c}, true, {0, 1, 2, 0, 1, 2, 0}},
      {"ping-pong", {a, b, c}, false, {0, 1, 2, 1, 0, 1, 2}},
      {"ping-pong of two", {a, b}, false, {0, 1, 0, 1, 0, 1, 0}},
      // One way point cannot turn round: it cycles on the spot.
      {"ping-pong of one", {a}, false, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& test : cases) {
    // A new engine for each case, so no earlier platform is left running. SetUp has already run
    // once for the test, hence TearDown first.
    TearDown();
    SetUp();
    Platform& p = MakePlatform({0, 0, 0}, test.points, test.cycle);
    p.MoveSpeed = 20;  // 0.1 s legs
    p.WaitTime = 0.1f;
    std::vector<int> targets = Targets(p, 10);
    // Ten seconds give far more legs than the table lists; only the first seven are compared.
    targets.resize(test.targets.size());
    EXPECT_EQ(targets, test.targets) << test.name;
  }
}

TEST_F(PlatformTest, TheTimeScaleHoldsTheLegAndTheWait) {
  Platform& p = MakePlatform({0, 0, 0}, {{4, 0, 0}, {0, 0, 0}});
  int legStarts = 0;
  p.OnMoveStart += [&] { ++legStarts; };
  Run(1.0f);
  const float x = p.transform().position().x;
  engine::Time::SetTimeScale(0);
  Run(3);
  EXPECT_EQ(p.transform().position().x, x) << "no move while paused";
  engine::Time::SetTimeScale(1);
  // One second of the leg was left, so 1.2 s ends it and uses up 0.2 s of the wait. The 0.3 s that
  // remain must outlast the pause.
  Run(1.2f);  // the rest of the leg and a little of the wait
  EXPECT_NEAR(p.transform().position().x, 4, 1e-3f);
  engine::Time::SetTimeScale(0);
  Run(3);
  // The index moves on when a leg ends, not when the next one starts, so during the wait it
  // already names the next way point.
  EXPECT_EQ(p.index(), 1);
  EXPECT_NEAR(p.transform().position().x, 4, 1e-3f);
  EXPECT_EQ(legStarts, 0) << "the wait does not count down either";
  engine::Time::SetTimeScale(1);
  Run(0.2f);
  EXPECT_EQ(legStarts, 0) << "0.3 s of the wait were left";
  Run(0.4f);
  EXPECT_EQ(legStarts, 1);
  EXPECT_LT(p.transform().position().x, 4) << "on its way back";

  // At half speed a wait takes twice as long.
  bool legEnded = false;
  p.OnMoveStop += [&] { legEnded = true; };
  // The frame limit ends the loop if the leg never does; the assertion after it then reports the
  // failure.
  for (int i = 0; i < 200 && !legEnded; ++i) Frame();
  ASSERT_TRUE(legEnded);
  engine::Time::SetTimeScale(0.5f);
  // Unscaled time runs on at full rate, so 0.5 s of game time at half speed must measure as 1.0 s
  // here.
  const double waitFrom = engine::Time::unscaledTime();
  for (int i = 0; i < 200 && legStarts == 1; ++i) Frame();
  ASSERT_EQ(legStarts, 2);
  EXPECT_NEAR(engine::Time::unscaledTime() - waitFrom, 1.0, 0.03) << "half a second of game time";
}

// These curves pass below 0 or above 1 on their way. Unclamped, a value of 1.1 on this leg would
// put the platform at 4.4, past its way point.
TEST_F(PlatformTest, AnOvershootingCurveNeverLeavesTheSegment) {
  for (auto ease : {Math::EaseType::BackInOut, Math::EaseType::ElasticOut, Math::EaseType::ElasticIn}) {
    TearDown();
    SetUp();
    Platform& p = MakePlatform({0, 0, 0}, {{4, 0, 0}, {0, 0, 0}}, true, false, ease);
    for (int i = 0; i < 250; ++i) {
      Frame();
      const float x = p.transform().position().x;
      ASSERT_GE(x, -1e-4f) << static_cast<int>(ease) << " frame " << i;
      ASSERT_LE(x, 4 + 1e-4f) << static_cast<int>(ease) << " frame " << i;
    }
  }
}

TEST_F(PlatformTest, NoWayPointsLeaveItStillAndSilent) {
  Platform& p = MakePlatform({1, 0, 1}, {}, true, true);
  int starts = 0;
  p.OnMoveStart += [&] { ++starts; };
  Run(1);
  EXPECT_EQ(starts, 0);
  // The counter cannot see a leg started at creation, but the unchanged position rules that out
  // too.
  EXPECT_EQ(p.transform().position(), engine::Vec3(1, 0, 1));
}

TEST_F(PlatformTest, ItsSoundsMarkCreationLegStartsAndLegEnds) {
  Platform& p = MakePlatform({0, 0, 0}, {{1, 0, 0}, {0, 0, 0}}, true, true);
  auto* source = p.gameObject().GetComponent<engine::AudioSource>();
  EXPECT_EQ(Playing(p), start) << "entry 1 while the first leg runs";
  std::vector<std::shared_ptr<engine::AudioClip>> heard;
  // Reads the clip inside the event, so the platform must have switched its sound before these
  // later handlers run. A leg of 1 unit takes 0.5 s.
  p.OnMoveStop += [&] { heard.push_back(source->clip); };
  p.OnMoveStart += [&] { heard.push_back(source->clip); };
  Run(0.52f);  // the first leg ends at 0.5 s
  Run(0.5f);   // the second starts at 1.0 s
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0], stop) << "entry 2 at a leg end";
  EXPECT_EQ(heard[1], move) << "entry 0 at the next leg start";
  EXPECT_TRUE(source->isPlaying());
}

// The first leg runs before the start sound is wired: only the creation sound is heard until
// that leg ends, and the start sound first comes with the second leg.
TEST_F(PlatformTest, TheFirstLegHasNoStartSound) {
  Platform& p = MakePlatform({0, 0, 0}, {{1, 0, 0}, {0, 0, 0}}, true, true);
  auto* source = p.gameObject().GetComponent<engine::AudioSource>();
  bool legEnded = false, secondLeg = false;
  p.OnMoveStop += [&] { legEnded = true; };
  p.OnMoveStart += [&] { secondLeg = true; };
  EXPECT_EQ(Playing(p), start);
  for (int i = 0; i < 100 && !legEnded; ++i) {
    // Looks at the chosen clip even if it is not playing, and before each frame, so a start sound
    // set for a single frame is caught.
    ASSERT_NE(source->clip, move) << "at " << engine::Time::time();
    Frame();
  }
  ASSERT_TRUE(legEnded);
  // A clip that was ever started has handed its samples to the device.
  EXPECT_FALSE(move->data().empty()) << "the start sound was never started, not even cut off at once";
  for (int i = 0; i < 100 && !secondLeg; ++i) Frame();
  EXPECT_EQ(Playing(p), move);
}

TEST_F(PlatformTest, TheMoveSoundStartsOverAfterItsOwnLength) {
  Platform& p = MakePlatform({0, 0, 0}, {{1, 0, 0}, {0, 0, 0}}, true, true);
  auto& player = *p.gameObject().GetComponent<Audio::SoundController>();
  // Without the loop, only the platform itself can make the sound start over.
  player.Sounds[0].Loop = false;  // 0.1 s, once
  auto* source = p.gameObject().GetComponent<engine::AudioSource>();
  double legStart = -1;
  p.OnMoveStart += [&] { legStart = engine::Time::unscaledTime(); };
  while (legStart < 0) Frame();
  // Past the end of the first play, which began within a frame of the leg.
  while (engine::Time::unscaledTime() - legStart < 0.13) Frame();
  EXPECT_EQ(source->clip, move);
  EXPECT_TRUE(source->isPlaying()) << "started over after its 0.1 s, so still heard";
  // 0.13 s into the leg, a second play is about 0.03 s in. A reading near 0.1 would be the end of
  // the first play.
  EXPECT_LT(source->time(), 0.095f) << "from its beginning";
}

TEST_F(PlatformTest, ARiderTravelsAlongAndGetsItsOwnParentBack) {
  auto& holder = Object("Holder", {0, 0, 0});
  StaticBox("Floor", {0, -0.5f, -6}, {6, 1, 6}, kGroundLayer);
  // The deck's top is at -0.25 + 0.25 = 0, level with the rider's underside. The first way point
  // is where it already stands, so the ride is the 8-unit second leg, 4 s long.
  Platform& p = MakePlatform({0, -0.25f, 0}, {{0, -0.25f, 0}, {8, -0.25f, 0}}, false);
  p.WaitTime = 0.2f;
  auto& rider = FloatingSphere("Rider", {0, 0.5f, 0}, 0);
  // Gravity keeps the rider pressed to the deck; without contact it would not stay a child.
  rider.GetComponent<engine::Rigidbody>()->useGravity = true;
  rider.transform().SetParent(&holder.transform(), true);
  Run(0.5f);
  ASSERT_EQ(rider.transform().parent(), &p.transform()) << "a child while it touches";
  EXPECT_EQ(p.riders().size(), 1u);
  Run(4.0f);
  EXPECT_NEAR(rider.transform().position().x, 8, 0.3f) << "carried the whole way";
  EXPECT_EQ(rider.transform().parent(), &p.transform());

  // Lifted off, it is the holder's child again.
  rider.transform().SetPosition({8, 4, 0});
  // Gravity goes off again so that the rider stays at height 4 and cannot land on the deck once
  // more. It must return to the holder it came from, not to the top of the scene.
  rider.GetComponent<engine::Rigidbody>()->useGravity = false;
  Run(0.1f);
  EXPECT_EQ(rider.transform().parent(), &holder.transform());
  EXPECT_TRUE(p.riders().empty());
}

// The error must name the file, the object and the component's field, enough to find the bad value
// in a scene by hand.
TEST_F(PlatformTest, ACustomCurveIsRefusedWhenTheFileLoads) {
  const auto document = engine::ParseJson(R"({"objects": [{"name": "Lift", "components": [
      {"type": "Platform", "EaseType": "Custom"}]}]})", "lift.scene");
  try {
    engine->scenes().builder().BuildScene(document, "lift.scene");
    FAIL() << "loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.file(), "lift.scene");
    EXPECT_EQ(e.object(), "Lift");
    EXPECT_EQ(e.field(), "Platform.EaseType");
  }
}

}  // namespace
}  // namespace elementstest
