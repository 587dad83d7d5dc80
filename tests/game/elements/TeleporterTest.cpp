/*
 * Moves a ball or a sphere into trigger pads and checks where it ends up, which clip plays and
 * what the camera does. A test builds its pads with Pad(), links them through Destination, lets a
 * frame pass with the object outside, then brings it in by speed or by setting its position.
 * Arrivals and refusals are counted at the destination's events, not at the pad that was entered.
 * The clips are compared by pointer, so the three members tell exactly which sound a pad is
 * playing.
 */
#include <memory>
#include <string>

#include "ElementsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/elements/Teleporter.h"

namespace elementstest {
namespace {

using Elements::Teleporter::Teleporter;

class TeleporterTest : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    hum = Clip("hum");
    arrive = Clip("arrive");
    refuse = Clip("refuse");
  }

  // A pad: a thin trigger box with, optionally, the three sounds.
  Teleporter& Pad(const std::string& name, engine::Vec3 position, bool sounds = true) {
    auto& go = StaticBox(name, position, {1.6f, 0.2f, 1.6f}, kTriggerLayer, true);
    if (sounds) {
      // The sound list is filled before the Teleporter is added, because the first test expects
      // the hum to be playing as soon as Pad() returns, with no frame in between.
      auto& player = go.AddComponent<Audio::SoundController>();
      // The position in the list carries the meaning: entry 0 is the looping hum, entry 1 the
      // arrival, entry 2 the refusal.
      player.Sounds = {{hum, {1, 1}, {1, 1}, true}, {arrive}, {refuse}};
    }
    return go.AddComponent<Teleporter>();
  }
  // Null stands for both a pad without a source and a source that has stopped, so a comparison
  // with a clip fails in either case.
  static std::shared_ptr<engine::AudioClip> Playing(Teleporter& pad) {
    auto* source = pad.gameObject().GetComponent<engine::AudioSource>();
    return source && source->isPlaying() ? source->clip : nullptr;
  }
  engine::Rigidbody& Body(Player::PlayerController& ball) { return *ball.gameObject().GetComponent<engine::Rigidbody>(); }

  std::shared_ptr<engine::AudioClip> hum, arrive, refuse;
};

TEST_F(TeleporterTest, AnArrivalStandsUprightAtRestOneUnitAboveTheDestination) {
  Teleporter& from = Pad("From", {0, 0, 0});
  Teleporter& to = Pad("To", {20, 3, -5});
  // The link goes one way. The other pad keeps no destination, so it does not send the arrival on.
  from.Destination = to;
  EXPECT_EQ(Playing(from), hum) << "entry 0 plays when the pad is created";
  EXPECT_TRUE(from.gameObject().GetComponent<engine::AudioSource>()->loop);

  Player::PlayerController& ball = Ball({0, 0.3f, -4});
  int arrivals = 0;
  engine::Vec3 whereOnArrival, cameraOnArrival;
  auto& camera = *Camera::CameraController::Instance;
  // Subscribed after the pad's own handler, so the camera has jumped by now.
  to.OnTeleport += [&] {
    // Positions are copied inside the handler, since by the end of the frame the ball has already
    // moved. Together they fix the order: camera first, then the event, then the ball.
    ++arrivals;
    whereOnArrival = ball.transform().position();
    cameraOnArrival = camera.transform().position();
  };
  Frame();
  // A tilted start makes the upright check below meaningful; the velocities set next do the same
  // for the rest and spin checks.
  ball.transform().SetRotation(engine::math::Euler({30, 45, 10}));
  Body(ball).SetVelocity({0, -0.3f, 6});
  Body(ball).SetAngularVelocity({3, 0, 0});
  // The limit of 100 frames turns a pad that does not fire into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 100 && arrivals == 0; ++i) Frame();

  ASSERT_EQ(arrivals, 1);
  EXPECT_LT(whereOnArrival.x, 1) << "fired before the ball moves";
  // An exact comparison works because the loop stops in the frame of the arrival, before the kept
  // spin can turn the ball again.
  EXPECT_EQ(ball.transform().localRotation(), engine::Quat(1, 0, 0, 0));
  const engine::Vec3 at = ball.transform().position();
  EXPECT_NEAR(at.x, 20, 1e-4f);
  EXPECT_NEAR(at.y, 4, 1e-4f);
  EXPECT_NEAR(at.z, -5, 1e-4f);
  EXPECT_EQ(Body(ball).velocity(), engine::Vec3(0));
  EXPECT_GT(glm::length(Body(ball).angularVelocity()), 1) << "the spin is kept";
  EXPECT_EQ(Playing(to), arrive);

  // The follow camera jumped along: behind the arrival by its kept distance, 2 above it.
  const engine::Vec3 expected = at + engine::Vec3(0, 2, -camera.currentDistance());
  EXPECT_LT(glm::length(cameraOnArrival - expected), 1e-3f);
}

// Measured from the centre of the destination's volume, which need not be its object's position.
TEST_F(TeleporterTest, ArrivalsFollowTheDestinationsUpDirectionAndDistance) {
  Teleporter& from = Pad("From", {0, 0, 0});
  auto& volume = StaticBox("To", {10, 1, 0}, {1.6f, 0.2f, 1.6f}, kTriggerLayer, true);
  // The offset is turned with the box: (0.5, 0, -2) becomes (0.5, 2, 0), which puts the volume's
  // centre at (10.5, 3, 0). Three units along the turned up direction, +z, then give the expected
  // (10.5, 3, 3).
  volume.GetComponent<engine::BoxCollider>()->center = {0.5f, 0, -2};
  volume.transform().SetRotation(engine::math::Euler({90, 0, 0}));  // up turns to +z, local z to −y
  Teleporter& to = volume.AddComponent<Teleporter>();
  to.DistanceOnSpawn = 3;
  from.Destination = to;
  Player::PlayerController& ball = Ball({0, 3, 0});
  Frame();
  ball.transform().SetPosition({0, 0, 0});
  Frame();
  const engine::Vec3 at = ball.transform().position();
  EXPECT_NEAR(at.x, 10.5f, 1e-4f);
  EXPECT_NEAR(at.y, 3, 1e-4f);
  EXPECT_NEAR(at.z, 3, 1e-4f);
}

TEST_F(TeleporterTest, TheSizeCheckRefusesAnythingLargerOnAnyAxis) {
  struct Case {
    engine::Vec3 scale;
    bool passes;
  };
  for (const Case& c : {Case{{1.2f, 1, 1}, false}, Case{{1, 1, 1.2f}, false}, Case{{1, 1, 1}, true},
                        Case{{0.5f, 0.5f, 0.5f}, true}}) {
    // The framework has already run SetUp once, so each case first tears that world down and
    // builds its own. The last world is left for the framework's own TearDown.
    TearDown();
    SetUp();
    Teleporter& from = Pad("From", {0, 0, 0});
    Teleporter& to = Pad("To", {10, 0, 0});
    from.Destination = to;
    int arrivals = 0, refusals = 0;
    to.OnTeleport += [&] { ++arrivals; };
    to.OnTeleportFail += [&] { ++refusals; };
    auto& box = FloatingSphere("Box", {0, 0, -3}, 0, 0.4f);
    box.transform().SetLocalScale(c.scale);
    Frame();
    box.transform().SetPosition({0, 0, 0});
    Frame();
    // The pads differ only in x, so this one coordinate shows whether the box was moved to 10 or
    // left at 0.
    const float x = box.transform().position().x;
    if (c.passes) {
      EXPECT_EQ(arrivals, 1) << c.scale.x << " " << c.scale.z;
      EXPECT_NEAR(x, 10, 1e-4f);
    } else {
      EXPECT_EQ(refusals, 1) << c.scale.x << " " << c.scale.z;
      EXPECT_EQ(arrivals, 0);
      EXPECT_NEAR(x, 0, 1e-3f) << "a refused object stays";
      EXPECT_EQ(Playing(to), refuse) << "the refusal sounds at the destination";
    }
  }
}

TEST_F(TeleporterTest, APadWithoutDestinationIgnoresWhatEntersIt) {
  Pad("Loose", {0, 0, 0});
  auto& box = FloatingSphere("Box", {0, 0, -3}, 0);
  Frame();
  box.transform().SetPosition({0, 0, 0});
  Run(0.2f);
  EXPECT_NEAR(glm::length(box.transform().position()), 0, 1e-3f);
}

TEST_F(TeleporterTest, ASilentDestinationMovesArrivalsButLeavesTheCamera) {
  Teleporter& from = Pad("From", {0, 0, 0});
  Teleporter& to = Pad("To", {30, 0, 0}, false);
  from.Destination = to;
  Player::PlayerController& ball = Ball({0, 3, 0});
  Frame();
  auto& camera = *Camera::CameraController::Instance;
  ball.transform().SetPosition({0, 0, 0});
  // Taken after the ball is placed but before the frame that teleports it. A camera that jumped
  // along would move by about 30 units, far beyond the limit of 2.
  const engine::Vec3 before = camera.transform().position();
  Frame();
  EXPECT_NEAR(ball.transform().position().x, 30, 1e-4f);
  EXPECT_LT(glm::length(camera.transform().position() - before), 2) << "no jump, only the usual glide";
}

}  // namespace
}  // namespace elementstest
