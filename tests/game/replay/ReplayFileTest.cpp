// The replay file: what is written reads back field for field; every cut of a file is refused,
// never read half; steering beyond what the live input gives is clamped.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/replay/ReplayFile.h"

namespace {

using namespace Replays;

// Builds a replay whose header fields mostly hold different values and whose frames change with
// their index, so that swapped fields or shifted frames show up when it is read back.
Replay Sample(std::size_t frames) {
  Replay r;
  r.header.gameVersion = "0.1.0";
  r.header.sceneName = "scenes/levels/Level 4.scene";
  r.header.buildIndex = 4;
  r.header.sceneHash = 0x0123456789abcdefull;
  r.header.seed = 7;
  r.header.randomDraws = 12;
  r.header.time = 3.25;
  r.header.unscaledTime = 4.5;
  r.header.fixedAccumulator = 0.0125;
  r.header.dateSeconds = 1767225604.5;
  r.header.frameCount = 270;
  r.header.startFrameTime = 1.0f / 60;
  r.header.skin = 3;
  r.header.result = ReplayResult::Won;
  r.header.points = 9;
  r.header.levelTime = 12.5;
  r.header.recordedAt = 1767225617;
  for (std::size_t i = 0; i < frames; ++i) {
    ReplayFrame f;
    f.unscaledDeltaTime = 0.01f + 0.001f * static_cast<float>(i % 7);
    // In each run of 50 frames this is 0 for frames 0 to 4, while updateTimeScale is 0 for 0 to 5.
    // Frame 5 therefore holds 1 and 0, which tells the two fields apart.
    f.timeScale = i % 50 < 5 ? 0.0f : 1.0f;
    f.updateTimeScale = i % 50 < 6 ? 0.0f : 1.0f;
    f.steering[0] = engine::Vec2(std::sin(static_cast<float>(i)), 1);
    f.steering[1] = engine::Vec2(-1, std::cos(static_cast<float>(i)));
    f.reads = static_cast<std::uint8_t>(i % 3);
    f.randomDraws = static_cast<std::uint32_t>(i / 10);
    r.frames.push_back(f);
    r.ghost.push_back({0.016f * static_cast<float>(i), engine::Vec3(static_cast<float>(i), 0.5f, -2),
                       glm::normalize(engine::Quat(1, 0.1f * static_cast<float>(i % 5), 0, 0))});
    // A checksum falls on every 60th frame and on the last: 61 frames give checks at 59 and 60.
    // When both conditions meet, as at frame 59 of 60, only one is added.
    if (i % 60 == 59 || i + 1 == frames) r.checks.push_back({static_cast<std::uint32_t>(i), 1000 + i});
  }
  return r;
}

// Floats are compared exactly, without a tolerance, because a replay that is off by a rounding
// step would no longer repeat the same run.
void ExpectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.header.gameVersion, b.header.gameVersion);
  EXPECT_EQ(a.header.sceneName, b.header.sceneName);
  EXPECT_EQ(a.header.buildIndex, b.header.buildIndex);
  EXPECT_EQ(a.header.sceneHash, b.header.sceneHash);
  EXPECT_EQ(a.header.seed, b.header.seed);
  EXPECT_EQ(a.header.randomDraws, b.header.randomDraws);
  EXPECT_EQ(a.header.time, b.header.time);
  EXPECT_EQ(a.header.unscaledTime, b.header.unscaledTime);
  EXPECT_EQ(a.header.fixedAccumulator, b.header.fixedAccumulator);
  EXPECT_EQ(a.header.dateSeconds, b.header.dateSeconds);
  EXPECT_EQ(a.header.frameCount, b.header.frameCount);
  EXPECT_EQ(a.header.startFrameTime, b.header.startFrameTime);
  EXPECT_EQ(a.header.skin, b.header.skin);
  EXPECT_EQ(a.header.result, b.header.result);
  EXPECT_EQ(a.header.points, b.header.points);
  EXPECT_EQ(a.header.levelTime, b.header.levelTime);
  EXPECT_EQ(a.header.recordedAt, b.header.recordedAt);
  // Stops here on different lengths, before the loop indexes both lists with one counter.
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    EXPECT_EQ(a.frames[i].unscaledDeltaTime, b.frames[i].unscaledDeltaTime);
    EXPECT_EQ(a.frames[i].timeScale, b.frames[i].timeScale);
    EXPECT_EQ(a.frames[i].updateTimeScale, b.frames[i].updateTimeScale);
    EXPECT_EQ(a.frames[i].steering[0], b.frames[i].steering[0]);
    EXPECT_EQ(a.frames[i].steering[1], b.frames[i].steering[1]);
    EXPECT_EQ(a.frames[i].reads, b.frames[i].reads);
    EXPECT_EQ(a.frames[i].randomDraws, b.frames[i].randomDraws);
    EXPECT_EQ(a.ghost[i].time, b.ghost[i].time);
    EXPECT_EQ(a.ghost[i].position, b.ghost[i].position);
    EXPECT_EQ(a.ghost[i].rotation, b.ghost[i].rotation);
  }
  ASSERT_EQ(a.checks.size(), b.checks.size());
  for (std::size_t i = 0; i < a.checks.size(); ++i) {
    EXPECT_EQ(a.checks[i].frame, b.checks[i].frame);
    EXPECT_EQ(a.checks[i].checksum, b.checks[i].checksum);
  }
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackFieldForField) {
  // No frames means no checks either, 1 makes the first frame also the last, 61 goes just past a
  // checksum interval, and 1000 covers many of them.
  for (std::size_t frames : {0u, 1u, 61u, 1000u}) {
    SCOPED_TRACE(frames);
    const Replay written = Sample(frames);
    const LoadResult read = Decode(Encode(written));
    // The replay is only there when decoding succeeded, so this has to stop the test before it is
    // dereferenced.
    ASSERT_TRUE(read) << read.error;
    ExpectSame(written, *read.replay);
  }
}

// Every cut of a file, down to nothing, is refused; none crashes or reads half a replay.
TEST(ReplayFileTest, EveryCutOfAFileIsRefused) {
  const std::string bytes = Encode(Sample(30));
  // Ends one byte short of the full length, since the whole file is the one size that must be
  // accepted.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const LoadResult read = Decode(std::string_view(bytes).substr(0, size));
    ASSERT_FALSE(read) << size;
    EXPECT_FALSE(read.error.empty());
  }
}

// Every single flipped bit of a small file is found (zlib's own checks or the CRC-32), or
// falls on bits that hold nothing (the padding after the last compressed block).
TEST(ReplayFileTest, EveryFlippedBitIsFound) {
  // Kept to 8 frames because the file is decoded eight times for each of its bytes.
  const std::string bytes = Encode(Sample(8));
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string changed = bytes;
      changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
      const LoadResult read = Decode(changed);
      // A flip that is accepted must have changed nothing: encoding the replay it gave has to
      // yield the original bytes.
      ASSERT_TRUE(!read || Encode(*read.replay) == bytes) << "byte " << at << " bit " << bit;
    }
  }
}

// Steering reads as the live steering can be at most; not a number reads as none.
TEST(ReplayFileTest, SteeringIsClampedAsTheLiveSteeringIs) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Infinities go to the limit on their own side, while a value that is not a number has no side
  // and becomes 0. The last row lies within the limits and must come back unaltered.
  const struct {
    engine::Vec2 written, read;
  } cases[] = {
      {{1e30f, -1e30f}, {kMaxSteering, -kMaxSteering}},
      {{nan, 0.5f}, {0, 0.5f}},
      {{inf, -inf}, {kMaxSteering, -kMaxSteering}},
      {{1.5f, -0.25f}, {1.5f, -0.25f}},
  };
  for (const auto& c : cases) {
    Replay r = Sample(1);
    r.frames[0].steering[0] = c.written;
    const LoadResult read = Decode(Encode(r));
    ASSERT_TRUE(read) << read.error;
    // The exact comparison works for the NaN row too, because the expected value there is 0 and
    // not NaN, which would equal nothing.
    EXPECT_EQ(read.replay->frames[0].steering[0], c.read);
  }
}

// A frame time or time scale that is no number, or beyond what the clock takes, is refused.
TEST(ReplayFileTest, AFrameTimeOrTimeScaleOutOfRangeIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each row has one bad value next to a valid one, so the message can only be about that value.
  // The scale rows use 0.02 s, which passes the frame time check.
  const struct {
    float dt, scale;
    const char* says;
  } cases[] = {
      {nan, 1, "a frame time is not a number"},
      {-0.01f, 1, "a frame time is out of range"},
      {0.5f, 1, "a frame time is out of range"},
      {0.02f, nan, "a time scale is not a number"},
      {0.02f, 1e30f, "a time scale is out of range"},
      {0.02f, -1, "a time scale is out of range"},
  };
  for (const auto& c : cases) {
    Replay r = Sample(3);
    // Spoils the middle of three frames, so looking only at the first or the last would miss it.
    r.frames[1].unscaledDeltaTime = c.dt;
    r.frames[1].timeScale = c.scale;
    const LoadResult read = Decode(Encode(r));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error, c.says);
  }
}

TEST(ReplayFileTest, SceneHashTellsOneByteApart) {
  EXPECT_EQ(SceneHash("level"), SceneHash("level"));
  // The first pair differs in its last byte and the second only in length, by a trailing space.
  EXPECT_NE(SceneHash("level"), SceneHash("levem"));
  EXPECT_NE(SceneHash("level"), SceneHash("level "));
}

}  // namespace
