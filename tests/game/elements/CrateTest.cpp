#include <algorithm>

#include "ElementsFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/elements/Crate.h"

namespace elementstest {
namespace {

class CrateTest : public ElementsTest {
 protected:
  struct Setup {
    bool soundPlayer = true;
    int sounds = 3;
    float forceMultiplier = 2;
  };

  // A weightless crate of mass 1 flying at `speed` into a static wall that faces it. Round, so
  // that it touches the wall at one point straight ahead of its centre: a box touches with
  // its corners, and the impulse at the first of them sets it spinning.
  engine::GameObject& Throw(float speed, Setup s) {
    StaticBox("Wall", {0, 0, 0}, {1, 4, 4});
    auto& go = Object("Crate", {-2, 0, 0});
    go.AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& rb = go.AddComponent<engine::Rigidbody>();
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.SetVelocity({speed, 0, 0});
    if (s.soundPlayer) {
      auto& player = go.AddComponent<Audio::SoundController>();
      for (int i = 0; i < s.sounds; ++i) player.Sounds.push_back({Clip("knock " + std::to_string(i))});
    }
    go.AddComponent<Objects::Crate>().ForceMultiplier = s.forceMultiplier;
    return go;
  }
  // Flies until the first contact, then one more step carries out the extra impulse.
  float VelocityAfterHit(engine::GameObject& crate) {
    auto& rb = *crate.GetComponent<engine::Rigidbody>();
    for (int i = 0; i < 200 && rb.velocity().x > 0; ++i) Frame();
    Frame();
    return rb.velocity().x;
  }
};

struct HitCase {
  float speed;
  float volume;
};

class CrateHitTest : public CrateTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(CrateHitTest, PlaysAKnockAsLoudAsTheHitAndBouncesBackTwiceAsFast) {
  const HitCase& c = GetParam();
  auto& crate = Throw(c.speed, {});
  const float after = VelocityAfterHit(crate);

  auto* player = crate.GetComponent<Audio::SoundController>();
  auto& source = *player->AudioSource;
  ASSERT_TRUE(source.clip);
  EXPECT_TRUE(std::any_of(player->Sounds.begin(), player->Sounds.end(),
                          [&](const Audio::SoundData& d) { return d.Clip == source.clip; }));
  EXPECT_NEAR(source.volume, c.volume, 1e-4f);
  EXPECT_GE(source.pitch, 0.8f);
  EXPECT_LE(source.pitch, 1.2f);

  // The wall stops the crate; the impulse of 2 × the relative velocity (wall minus crate,
  // pointing back out of the wall) sends it off at twice its speed.
  EXPECT_NEAR(after, -2 * c.speed, 0.05f * c.speed);
  EXPECT_NEAR(crate.GetComponent<engine::Rigidbody>()->angularVelocity().y, 0, 0.05f) << "pushed at its face centre";
}

INSTANTIATE_TEST_SUITE_P(Speeds, CrateHitTest,
                         ::testing::Values(HitCase{2, 0.2f}, HitCase{5, 0.5f}, HitCase{10, 1.0f}, HitCase{20, 1.0f}));

TEST_F(CrateTest, WithoutAnImpulseMultiplierTheWallSimplyStopsIt) {
  auto& crate = Throw(5, {.forceMultiplier = 0});
  EXPECT_NEAR(VelocityAfterHit(crate), 0, 0.1f);
  EXPECT_TRUE(crate.GetComponent<Audio::SoundController>()->AudioSource->clip);
}

TEST_F(CrateTest, ACrateWithoutASoundPlayerIgnoresItsContacts) {
  auto& crate = Throw(5, {.soundPlayer = false});
  EXPECT_NEAR(VelocityAfterHit(crate), 0, 0.1f) << "no impulse either";
}

TEST_F(CrateTest, AnEmptySoundListPlaysNothingButStillPushes) {
  auto& crate = Throw(5, {.sounds = 0});
  EXPECT_NEAR(VelocityAfterHit(crate), -10, 0.25f);
  EXPECT_FALSE(crate.GetComponent<Audio::SoundController>()->AudioSource->clip);
}

TEST_F(CrateTest, EachHitPicksOneOfTheSoundsAtRandom) {
  auto& crate = Throw(5, {.forceMultiplier = 0});
  auto& rb = *crate.GetComponent<engine::Rigidbody>();
  auto* player = crate.GetComponent<Audio::SoundController>();
  std::vector<int> picks(3, 0);
  for (int hit = 0; hit < 30; ++hit) {
    crate.transform().SetPosition({-2, 0, 0});
    crate.transform().SetRotation(engine::Quat(1, 0, 0, 0));
    rb.SetAngularVelocity({0, 0, 0});
    rb.SetVelocity({5, 0, 0});
    player->AudioSource->clip = nullptr;
    VelocityAfterHit(crate);
    for (int i = 0; i < 3; ++i)
      if (player->AudioSource->clip == player->Sounds[static_cast<std::size_t>(i)].Clip) ++picks[static_cast<std::size_t>(i)];
  }
  for (int count : picks) EXPECT_GT(count, 0);
  EXPECT_EQ(picks[0] + picks[1] + picks[2], 30);
}

}  // namespace
}  // namespace elementstest
