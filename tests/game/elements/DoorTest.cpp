/*
 * Drives a door through OpenDoor and CloseDoor and checks the panel's height, the two events and
 * the slide sound. No body touches the door: each test calls it directly, steps the engine and
 * reads the panel's local height, which runs from 1 when closed to 5 when open. At the default
 * speed of 2 units per second a full slide takes 2 s.
 */
#include <memory>

#include "ElementsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/elements/Door.h"

namespace elementstest {
namespace {

using Prefabs::Elements::Door::Door;

// A door whose panel rises 4 units to open, with its slide sound.
class DoorTest : public ElementsTest {
 protected:
  Door& MakeDoor(bool open = false, bool sounds = true) {
    auto& go = Object("Door", {0, 0, 5});
    // Kept inactive until its fields are set, because the panel is expected at its starting height
    // as soon as MakeDoor returns, before a frame has run.
    go.SetActive(false);
    auto& panel = StaticBox("Panel", {0, 0, 0}, {3, 2, 0.3f});
    panel.transform().SetParent(&go.transform(), false);
    if (sounds) go.AddComponent<Audio::SoundController>().Sounds = {{slide}};
    auto& door = go.AddComponent<Door>();
    door.DoorTransform = panel.transform();
    door.ClosePos = {0, 1, 0};
    door.OpenPos = {0, 5, 0};
    door.Open = open;
    door.OnOpen += [this] { ++opens; };
    door.OnClose += [this] { ++closes; };
    go.SetActive(true);
    return door;
  }
  static float Height(Door& d) { return d.DoorTransform->localPosition().y; }
  // Dereferenced unchecked, so the door must have an audio source.
  engine::AudioSource& Source(Door& d) { return *d.gameObject().GetComponent<engine::AudioSource>(); }
  bool Sliding(Door& d) { return Source(d).isPlaying() && Source(d).clip == slide; }

  std::shared_ptr<engine::AudioClip> slide = Clip("slide");
  int opens = 0, closes = 0;
};

TEST_F(DoorTest, ItStartsWhereItsStateSays) {
  EXPECT_EQ(Height(MakeDoor(false)), 1);
  EXPECT_EQ(Height(MakeDoor(true)), 5);
}

TEST_F(DoorTest, AFourUnitSlideAtDefaultSpeedTakesTwoSeconds) {
  Door& door = MakeDoor();
  door.OpenDoor();
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(door.Open);
  EXPECT_TRUE(Sliding(door));
  Run(1);
  EXPECT_NEAR(Height(door), 3, 0.05f);
  EXPECT_FALSE(door.pressedCompletelyDown());
  // 1.96 s in all puts the panel near 4.92; the next 0.1 s carries it past the 2 s mark.
  Run(0.96f);
  EXPECT_LT(Height(door), 5);
  Run(0.1f);
  EXPECT_EQ(Height(door), 5);
  EXPECT_TRUE(door.pressedCompletelyDown());

  // Closing after a full open plays the sound.
  Source(door).Stop();
  // The source was stopped first, so a playing clip can only come from this call.
  door.CloseDoor();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(Sliding(door));
  EXPECT_FALSE(door.pressedCompletelyDown());
  Run(2.06f);
  EXPECT_EQ(Height(door), 1);
}

TEST_F(DoorTest, AnInterruptedOpenClosesFromWhereItIsInTheRemainingTimeAndQuietly) {
  Door& door = MakeDoor();
  door.OpenDoor();
  Run(1.5f);  // 3 units up
  const float at = Height(door);
  ASSERT_NEAR(at, 4, 0.05f);
  Source(door).Stop();
  door.CloseDoor();
  EXPECT_FALSE(door.Open);
  EXPECT_FALSE(Sliding(door)) << "no close sound for a door that never opened fully";
  Frame();
  EXPECT_LE(Height(door), at) << "heading down at once, from where it was";
  // From a height of 4 the way down is 3 units, or 1.5 s. The single frame, this second and the
  // 0.52 s below add up to 1.54 s.
  Run(1.0f);
  EXPECT_NEAR(Height(door), at - 2, 0.05f);
  Run(0.52f);
  EXPECT_EQ(Height(door), 1) << "(at - 1) / 2 seconds in all";
  // The interrupted open had only 0.5 s left, so it would have completed by now if it were still
  // running.
  Run(1);
  EXPECT_FALSE(door.pressedCompletelyDown()) << "the stopped open never completes";
}

TEST_F(DoorTest, OpeningAnOpenDoorPlaysAgainAndCompletesAtOnce) {
  Door& door = MakeDoor(true);
  door.OpenDoor();
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(Sliding(door));
  // There is no distance left to slide, so two frames are enough to complete.
  Frame();
  Frame();
  EXPECT_TRUE(door.pressedCompletelyDown());
  EXPECT_EQ(Height(door), 5);
}

TEST_F(DoorTest, ThePausedGameHoldsThePanel) {
  Door& door = MakeDoor();
  door.OpenDoor();
  Run(0.5f);
  engine::Time::SetTimeScale(0);
  Frame();  // the step already under way
  const float held = Height(door);
  Run(2);
  EXPECT_EQ(Height(door), held);
  engine::Time::SetTimeScale(1);
  Run(2);
  EXPECT_EQ(Height(door), 5);
}

TEST_F(DoorTest, AnOvershootingCurveStaysBetweenTheEnds) {
  Door& door = MakeDoor(false, false);
  door.EaseType = Math::EaseType::ElasticOut;
  door.OpenDoor();
  // 120 frames are 2.4 s, which covers the 2 s slide and some rest after it.
  for (int i = 0; i < 120; ++i) {
    Frame();
    ASSERT_GE(Height(door), 1 - 1e-4f);
    ASSERT_LE(Height(door), 5 + 1e-4f);
  }
}

}  // namespace
}  // namespace elementstest
