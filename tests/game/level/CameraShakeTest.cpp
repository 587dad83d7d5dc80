/*
 * Checks the camera shake, driven by a trauma value from 0 to 1. The static Shake call adds to it
 * and sets how fast it fades; each frame then turns what is left into an offset and tilt of the
 * shaker's transform. The call takes no shaker, so tests create one first, except the last, which
 * shows that a call without one is lost.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/level/CameraShake.h"

namespace {

using Camera::CameraShake;

class CameraShakeTest : public gametest::GameTest {
 protected:
  CameraShake& Spawn() { return engine->world().CreateObject("shaker").AddComponent<CameraShake>(); }

  // The largest offset and tilt seen over many frames at a constant trauma.
  void Extremes(CameraShake& shaker, float trauma, float& maxOffset, float& maxTilt) {
    maxOffset = maxTilt = 0;
    for (int i = 0; i < 400; ++i) {
      CameraShake::Shake(1.0f, 0.0f);  // back to 1, no decay
      // The clamp makes the trauma exact whatever it was before: up to 1, then 0.3 - 1 = -0.7
      // brings it to 0.3.
      CameraShake::Shake(trauma - 1.0f, 0.0f);
      Frame(0.01f);
      const auto p = shaker.transform().localPosition();
      const auto e = shaker.transform().localEulerAngles();
      for (int a = 0; a < 3; ++a) {
        maxOffset = std::max(maxOffset, std::abs(p[a]));
        // Angles come as 0 to 360, so 358 stands for a tilt of -2.
        float angle = e[a] > 180 ? e[a] - 360 : e[a];
        maxTilt = std::max(maxTilt, std::abs(angle));
      }
    }
  }
};

TEST_F(CameraShakeTest, StrengthIsTheTraumaSquaredWithTheDefaults) {
  auto& shaker = Spawn();
  Frame();
  float offset = 0, tilt = 0;
  Extremes(shaker, 0.3f, offset, tilt);
  // 0.3 squared is 0.09, which allows at most 0.009 of offset and 1.35 degrees of tilt.
  EXPECT_LE(offset, 0.1f * 0.09f + 1e-6f);
  EXPECT_LE(tilt, 15.0f * 0.09f + 0.01f);
  EXPECT_GT(offset, 0.0f);
  Extremes(shaker, 1.0f, offset, tilt);
  EXPECT_LE(offset, 0.1f + 1e-6f);
  EXPECT_GT(offset, 0.02f);  // a full shake really moves the view
  EXPECT_GT(tilt, 3.0f);
}

TEST_F(CameraShakeTest, ShakeAddsTraumaAndClampsItToOne) {
  auto& shaker = Spawn();
  CameraShake::Shake(0.3f, 0.0f);
  CameraShake::Shake(0.3f, 0.0f);
  EXPECT_FLOAT_EQ(shaker.trauma(), 0.6f);
  // 0.6 + 0.7 would be 1.3.
  CameraShake::Shake(0.7f, 0.0f);
  EXPECT_FLOAT_EQ(shaker.trauma(), 1.0f);
}

TEST_F(CameraShakeTest, TraumaDecaysOnGameTimeAndFreezesAtTimeScaleZero) {
  auto& shaker = Spawn();
  Frame(0.1f);
  CameraShake::Shake(0.6f, 0.3f);
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  EXPECT_FLOAT_EQ(shaker.trauma(), 0.6f);
  const auto frozen = shaker.transform().localPosition();
  Frame(0.1f);
  // The trauma is still 0.6 here, so the shake pattern itself must also stand still with game
  // time.
  EXPECT_EQ(shaker.transform().localPosition(), frozen);

  engine::Time::SetTimeScale(1);
  // 0.6 at 0.3 per second lasts 2 s, or 20 frames; after 19 about 0.03 is left. Two more frames
  // follow, not one, because rounding may leave a tiny rest after the twentieth.
  for (int i = 0; i < 19; ++i) Frame(0.1f);
  EXPECT_GT(shaker.trauma(), 0.0f);
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_FLOAT_EQ(shaker.trauma(), 0.0f);
  Frame(0.1f);  // at rest exactly
  EXPECT_EQ(shaker.transform().localPosition(), engine::Vec3(0));
  EXPECT_EQ(shaker.transform().localRotation(), engine::Quat(1, 0, 0, 0));
}

// Nothing is kept from it: a shaker made afterwards starts at rest.
TEST(CameraShakeWithoutShaker, ShakeDoesNothing) {
  engine::Engine e(gametest::FixtureOptions());
  Game::RegisterGameTypes(e);
  // Were the call remembered, the new shaker would show about 0.4 after the frame: 0.5 less 0.1 s
  // of decay.
  CameraShake::Shake(0.5f, 1.0f);
  auto& shaker = e.world().CreateObject("Shaker").AddComponent<CameraShake>();
  e.RunFrame(0.1f);
  EXPECT_FLOAT_EQ(shaker.trauma(), 0.0f);
  EXPECT_EQ(shaker.transform().localPosition(), engine::Vec3(0));
}

}  // namespace
