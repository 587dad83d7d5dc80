// Steady play allocates nothing: once a level has warmed up, a frame in which nothing new
// happens (no scene load, no new text, no new object) makes no heap allocation, drawn or
// not. This binary counts every operator new (bench/AllocationCounter.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "game/level/PlayerController.h"
#include "integration/GameRunFixture.h"

namespace {

constexpr int kWarmUp = 120;  // the camera settles, the HUD's glyphs and the driver's shaders are made

struct Case {
  int level;
  bool drawn;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "level " << c.level << (c.drawn ? ", drawn" : ", not drawn"); }

std::string Name(const ::testing::TestParamInfo<Case>& info) {
  return "Level" + std::to_string(info.param.level) + (info.param.drawn ? "Drawn" : "NotDrawn");
}

class SteadyPlayAllocationTest : public runtest::GameRunTest, public ::testing::WithParamInterface<Case> {
 protected:
  app::Options LevelOptions(bool autopilot) const {
    app::Options o = Options();
    o.level = GetParam().level;
    o.noRender = !GetParam().drawn;
    o.autopilot = autopilot;
    return o;
  }

  // The allocations of each of up to n frames; fewer when the run ends first. The list is
  // made before the frames so that it adds nothing to them.
  std::vector<std::uint64_t> CountFrames(int n) {
    std::vector<std::uint64_t> counts;
    counts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const std::uint64_t before = bench::Allocations();
      const bool going = run->Frame();
      counts.push_back(bench::Allocations() - before);
      if (!going) break;
    }
    return counts;
  }

  static std::string FramesThatAllocated(const std::vector<std::uint64_t>& counts) {
    std::string out;
    for (std::size_t i = 0; i < counts.size(); ++i)
      if (counts[i]) out += " frame " + std::to_string(i) + ": " + std::to_string(counts[i]) + ";";
    return out;
  }
};

// The ball rests where it starts while everything else goes on: enemies, platforms, the
// camera, the HUD's clock, physics, audio and, when drawn, the renderer and the overlay.
TEST_P(SteadyPlayAllocationTest, AnIdleLevelAllocatesNothingAfterItsWarmUp) {
  Start(LevelOptions(false));
  ASSERT_TRUE(Frames(kWarmUp));
  ASSERT_TRUE(static_cast<bool>(Player::PlayerController::Instance));
  const auto counts = CountFrames(300);
  ASSERT_EQ(counts.size(), 300u);
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 0u), 300) << FramesThatAllocated(counts);
}

// Rolling through the level, only its events allocate (a gem collected, a sound or a routine
// started, the win saved): most frames, and long stretches between the events, allocate nothing.
TEST_P(SteadyPlayAllocationTest, PlayAllocatesOnlyForItsEvents) {
  Start(LevelOptions(true));
  while (!static_cast<bool>(Player::PlayerController::Instance)) ASSERT_TRUE(Frames(1));
  ASSERT_TRUE(Frames(kWarmUp));
  const auto counts = CountFrames(600);
  ASSERT_GE(counts.size(), 300u);
  std::size_t longest = 0, stretch = 0;
  for (const std::uint64_t c : counts) longest = std::max(longest, stretch = c ? 0 : stretch + 1);
  const auto quiet = static_cast<std::size_t>(std::count(counts.begin(), counts.end(), 0u));
  EXPECT_GE(quiet * 10, counts.size() * 9) << FramesThatAllocated(counts);
  EXPECT_GE(longest, 60u) << FramesThatAllocated(counts);
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyPlayAllocationTest,
                         ::testing::Values(Case{1, false}, Case{1, true}, Case{12, false}, Case{12, true}), Name);

}  // namespace
