// The newcomer's hands: when it looks, how late it acts, how long it taps, how far off it aims.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Newcomer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"

namespace {

using app::Newcomer;
using engine::KeyCode;
using engine::Vec3;

class NewcomerModelTest : public ::testing::Test {
 protected:
  NewcomerModelTest()
      : engine_(std::make_unique<engine::Engine>(engine::EngineOptions{.assets = FERROLUNE_TEST_FIXTURES "/input/assets"})),
        input_(engine_->AddModule<engine::InputModule>()) {}

  struct Press {
    double at, released;
  };
  // Frames of 1/100 s for `seconds` with the route wanting `wanted` from a ball at rest; the
  // presses of `key`.
  std::vector<Press> Play(Newcomer& newcomer, const Vec3& wanted, double seconds, KeyCode key) {
    std::vector<Press> presses;
    const Newcomer::Route route = [&](const Vec3&) { return wanted; };
    for (int frame = 0; frame * 0.01 < seconds; ++frame) {
      const double now = frame * 0.01;
      engine_->RunFrame(0.01f);
      const bool before = input_.Key(key);
      newcomer.Frame(input_, now, {Vec3(0), Vec3(0), 6.0f}, route, Vec3(1, 0, 0), Vec3(0, 0, 1));
      if (!before && input_.Key(key)) presses.push_back({now, -1});
      if (before && !input_.Key(key)) presses.back().released = now;
    }
    newcomer.Release(input_);
    engine_->RunFrame(0.01f);
    return presses;
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::InputModule& input_;
};

// A wanted change to the right of 1.2 m/s at a push of 6 m/s² is a tap of 0.2 s, pressed
// 0.3 s after the first look; the ball never moves here, so it is tapped again, each tap
// landing 0.3 s after a look taken every 0.25 s.
TEST_F(NewcomerModelTest, TapsTheKeyThatPointsTheWayAReactionTimeAfterEachLook) {
  Newcomer newcomer(1);
  const auto presses = Play(newcomer, Vec3(1.2f, 0, 0), 1.2, KeyCode::RightArrow);
  ASSERT_GE(presses.size(), 2u);
  EXPECT_NEAR(presses[0].at, Newcomer::REACTION_DELAY, 0.011);
  for (const Press& p : presses) {
    ASSERT_GT(p.released, 0) << "let go";
    EXPECT_GE(p.released - p.at, Newcomer::SHORTEST_TAP - 0.011);
    EXPECT_LE(p.released - p.at, Newcomer::LONGEST_TAP + 0.011);
  }
  EXPECT_NEAR(presses[1].at, Newcomer::REACTION_DELAY + 2 * Newcomer::DECISION_INTERVAL, 0.011)
      << "the second look still counts the first tap, the third taps again";
  EXPECT_EQ(Play(newcomer, Vec3(1.2f, 0, 0), 0.5, KeyCode::LeftArrow).size(), 0u);
}

// A big change is a long tap, never longer than 0.5 s: a tap that lands while the key is
// still down lets it go for a frame and taps it again. A tiny change is left alone.
TEST_F(NewcomerModelTest, TapLengthFollowsTheChangeWithinItsRange) {
  Newcomer big(2);
  const auto taps = Play(big, Vec3(0, 0, 30), 2.0, KeyCode::UpArrow);
  ASSERT_GE(taps.size(), 3u);
  for (std::size_t i = 0; i + 1 < taps.size(); ++i) {
    EXPECT_GT(taps[i].released, taps[i].at) << "let go before the next tap";
    EXPECT_LE(taps[i].released - taps[i].at, Newcomer::LONGEST_TAP + 0.011);
    EXPECT_LE(taps[i].released, taps[i + 1].at);
  }
  EXPECT_NEAR(taps[0].released - taps[0].at, 0.25, 0.011) << "cut short by the next tap";
  Newcomer small(2);
  EXPECT_TRUE(Play(small, Vec3(0, 0, 0.2f), 2.0, KeyCode::UpArrow).empty());
}

// The aim is off by up to 10°: a change 12° off straight ahead is always taken as ahead (the
// keys give eight directions, 45° apart, so right joins in beyond 22.5°), one 15° off now and
// then as ahead and to the right, as the seed draws; the same seed plays the same.
TEST_F(NewcomerModelTest, TheAimIsOffByUpToTenDegreesAsTheSeedDraws) {
  // Whether the first tap, 0.3 s after the first look, has the right arrow in it.
  auto rightInFirstTap = [&](std::uint64_t seed, float degrees) {
    Newcomer newcomer(seed);
    const float a = glm::radians(degrees);
    return Play(newcomer, Vec3(std::sin(a), 0, std::cos(a)) * 3.0f, 0.31, KeyCode::RightArrow).size();
  };
  std::size_t some = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    EXPECT_EQ(rightInFirstTap(seed, 12), 0u) << seed;
    const std::size_t right = rightInFirstTap(seed, 15);
    EXPECT_EQ(right, rightInFirstTap(seed, 15)) << "seed " << seed << " plays the same";
    some += right;
  }
  EXPECT_GT(some, 0u);
  EXPECT_LT(some, 20u);
}

}  // namespace
