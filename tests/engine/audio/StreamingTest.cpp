// Long sounds play from their Ogg data through a ring of buffers: they sound like the decoded
// clip, loop, end and give their OpenAL objects back.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/engine/audio/AudioFixture.h"

namespace {

using audiotest::Rms;
using engine::AudioClip;

class StreamingTest : public audiotest::AudioTest {
 protected:
  // Reads the whole file into a shared, constant buffer, so a clip can keep the bytes after this
  // call. A file that can't be opened gives an empty buffer here rather than an error.
  static engine::OggStream::Bytes ToneBytes() {
    std::ifstream in(audiotest::FixtureAssets() + "/sounds/tone.ogg", std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(StreamingTest, LongOggFilesStreamAndShortOnesDecode) {
  const AudioClip music = AudioClip::Load(std::string(FERROLUNE_SOURCE_ASSETS) + "/music/meadow_drift.ogg", "music");
  EXPECT_TRUE(music.streamed());
  EXPECT_TRUE(music.data().empty()) << "nothing decoded at load";
  EXPECT_GT(music.length(), AudioClip::kStreamAbove);
  const AudioClip tone = AudioClip::Load(audiotest::FixtureAssets() + "/sounds/tone.ogg", "tone");
  EXPECT_FALSE(tone.streamed());
  // Both ways of loading must report the same sample count, although the streamed clip holds no
  // decoded data.
  EXPECT_EQ(tone.samples(), AudioClip::StreamOgg(ToneBytes(), "tone").samples());
}

TEST_F(StreamingTest, AStreamSoundsLikeTheDecodedClip) {
  auto decoded = std::make_shared<AudioClip>(AudioClip::FromOgg(*ToneBytes(), "tone"));
  auto streamed = std::make_shared<AudioClip>(AudioClip::StreamOgg(ToneBytes(), "tone"));
  auto& source = Source();
  source.clip = decoded;
  source.Play();
  // Each clip is rendered straight after its own Play on the same source, so index i means the
  // same moment in both recordings.
  const auto expected = Render(0.4);
  source.clip = streamed;
  source.Play();
  const auto got = Render(0.4);
  ASSERT_EQ(got.size(), expected.size());
  double diff = 0;
  for (std::size_t i = 0; i < got.size(); ++i) diff = std::max(diff, double(std::abs(got[i] - expected[i])));
  EXPECT_LT(diff, 1e-3);
  // Two silent recordings would also match, so the level is checked as well.
  EXPECT_GT(Rms(got), 0.1);
}

TEST_F(StreamingTest, AStreamLoopsPastItsRingAndAOneShotEnds) {
  auto streamed = std::make_shared<AudioClip>(AudioClip::StreamOgg(ToneBytes(), "tone"));
  auto& looped = Source("looped");
  looped.clip = streamed;
  looped.loop = true;
  looped.Play();
  for (int i = 0; i < 40; ++i) {  // 4 s: many times the clip and the ring
    Render(0.1);
    engine->RunFrame();
  }
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_GT(Rms(Render(0.1)), 0.1);
  // The loop is stopped first so that the one-shot is the only voice left to count below.
  looped.Stop();

  auto& once = Source("once");
  once.PlayOneShot(streamed);
  engine->RunFrame();
  EXPECT_EQ(audio->voiceCount(), 1);
  // Ten slices of 0.1 s give the one-shot a full second to finish, with a frame after each slice.
  for (int i = 0; i < 10; ++i) {
    Render(0.1);
    engine->RunFrame();
  }
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(audio->voiceCount(), 0) << "the ended stream gave its source back";
  EXPECT_LT(Rms(Render(0.1)), 1e-4);
}

// A shipped track with 100 kB of garbage from byte `from` on.
engine::OggStream::Bytes DamagedTrack(std::size_t from) {
  std::ifstream in(std::string(FERROLUNE_SOURCE_ASSETS) + "/music/meadow_drift.ogg", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::uint32_t noise = 12345;
  for (std::size_t i = from; i < from + 100000; ++i)
    bytes[i] = static_cast<std::uint8_t>((noise = noise * 1103515245u + 12345u) >> 24);
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// Damaged data part-way through a stream is skipped: the sound goes on after it, and one line
// names the file.
TEST_F(StreamingTest, AStreamSkipsDataDamagedPartWayAndSaysSoOnce) {
  auto damaged = std::make_shared<AudioClip>(AudioClip::StreamOgg(DamagedTrack(30000), "music/damaged.ogg"));
  auto& source = Source();
  testing::internal::CaptureStderr();
  source.PlayOneShot(damaged);
  double loudest = 0;
  for (int frame = 0; frame < 100; ++frame) {  // 10 s, from before the damage to well after it
    loudest = std::max(loudest, Rms(Render(0.1)));
    engine->RunFrame();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(Rms(Render(0.5)), loudest / 20) << "sounding after the damage";
  EXPECT_NE(said.find("music/damaged.ogg"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
