/*
 * Checks that WAV and Ogg Vorbis bytes decode to the right samples and that bad input is refused
 * with an error naming the file. The WAV cases build their files in memory: a WavLayout starts out
 * valid, a case changes a few fields, and MakeWav turns it into bytes for AudioClip::FromWav. The
 * Ogg cases read files from disk, whole, damaged or cut short. The last tests load clips through a
 * running engine's resources, where a repeated load must give the same clip.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioTypes.h"
#include "engine/core/ContentError.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

using engine::AudioClip;
using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. The casts drop
// higher bits.
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Reads exactly four characters, so a shorter tag needs its padding, as in "fmt " with the
// trailing space.
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The defaults describe valid mono 16-bit PCM without samples. The cases use designated
// initializers, which must follow the declaration order, so reordering fields breaks them.
struct WavLayout {
  unsigned format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  // Written only when format is 0xFFFE.
  unsigned subFormat = 1;
  unsigned channels = 1;
  std::uint32_t rate = 8000;
  unsigned bits = 16;
  Bytes data;
  bool junkChunk = false;      // an odd-sized chunk before the data, padded to even
  std::uint32_t claimedData = 0;  // data size written in the header; 0: the real size
  bool withFormat = true;
  bool withData = true;
};

// The body is built first because the RIFF header states its size, which counts the "WAVE" tag but
// not the eight header bytes before it.
Bytes MakeWav(const WavLayout& s) {
  Bytes body;
  PutTag(body, "WAVE");
  if (s.withFormat) {
    const bool ext = s.format == 0xFFFE;
    PutTag(body, "fmt ");
    // The extensible form adds 24 bytes to the basic 16: 2 for the extension size, 2 for the valid
    // bits, 4 for the channel mask and 16 for the sub-format.
    Put32(body, ext ? 40 : 16);
    Put16(body, s.format);
    Put16(body, s.channels);
    Put32(body, s.rate);
    Put32(body, s.rate * s.channels * s.bits / 8);
    Put16(body, s.channels * s.bits / 8);
    Put16(body, s.bits);
    if (ext) {
      Put16(body, 22);
      Put16(body, s.bits);
      Put32(body, 0);
      Put16(body, s.subFormat);
      // Fills the 16-byte sub-format up with zeros after its two-byte code, so the extensible
      // cases depend on the code alone.
      for (int i = 0; i < 14; ++i) body.push_back(0);
    }
  }
  if (s.junkChunk) {
    PutTag(body, "LIST");
    // The size leaves out the pad byte: it says 3 though four bytes follow. A reader that skips
    // only 3 lands on the pad and misses the "data" tag.
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});
  }
  if (s.withData) {
    PutTag(body, "data");
    Put32(body, s.claimedData ? s.claimedData : static_cast<std::uint32_t>(s.data.size()));
    body.insert(body.end(), s.data.begin(), s.data.end());
  }
  Bytes out;
  PutTag(out, "RIFF");
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Copies each float's bit pattern unchanged: 0.5f is 0x3F000000 and is stored as 00 00 00 3F.
Bytes Float32(std::initializer_list<float> values) {
  Bytes b;
  for (float f : values) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(b, u);
  }
  return b;
}

Bytes Float64(std::initializer_list<double> values) {
  Bytes b;
  for (double d : values) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    // The low half goes first, as little-endian order asks of all eight bytes.
    Put32(b, static_cast<std::uint32_t>(u));
    Put32(b, static_cast<std::uint32_t>(u >> 32));
  }
  return b;
}

TEST(WavDecoding, EncodingsBecomeSixteenBitSamples) {
  struct Case {
    const char* what;
    WavLayout layout;
    int channels;
    std::vector<std::int16_t> samples;
  };
  // Expected values follow from scaling to 16 bits. Unsigned 8-bit is centred on 128, so 255 gives
  // 127 * 256 = 32512. The 24-bit bytes AA 34 12 are 0x1234AA and lose the lowest byte. Floats
  // scale by 32767: 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767, not -32768. The
  // cut-off case has five bytes where a stereo frame takes four, so one frame remains.
  const std::vector<Case> cases = {
      {"8-bit unsigned", {.bits = 8, .data = {0, 128, 255}}, 1, {-32768, 0, 32512}},
      {"16-bit", {.data = {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00}}, 1, {-32768, 32767, 1}},
      {"24-bit keeps the top bits", {.bits = 24, .data = {0xAA, 0x34, 0x12, 0x00, 0x00, 0x80}}, 1, {0x1234, -32768}},
      {"32-bit integer", {.bits = 32, .data = {0, 0, 0x34, 0x12, 0, 0, 0, 0x80}}, 1, {0x1234, -32768}},
      {"32-bit float, clamped", {.format = 3, .bits = 32, .data = Float32({0.5f, -1.0f, 2.0f})}, 1, {16384, -32767, 32767}},
      {"64-bit float", {.format = 3, .bits = 64, .data = Float64({-0.5})}, 1, {-16384}},
      {"extensible PCM", {.format = 0xFFFE, .subFormat = 1, .data = {0x10, 0x00}}, 1, {16}},
      {"stereo frames", {.channels = 2, .data = {1, 0, 2, 0, 3, 0, 4, 0}}, 2, {1, 2, 3, 4}},
      {"chunks before the data are skipped", {.data = {5, 0}, .junkChunk = true}, 1, {5}},
      {"a cut-off last frame is dropped", {.channels = 2, .data = {1, 0, 2, 0, 3}}, 2, {1, 2}},
      {"a data size past the end reads what is there", {.data = {7, 0}, .claimedData = 1000}, 1, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AudioClip clip = AudioClip::FromWav(MakeWav(c.layout), "t.wav");
    EXPECT_EQ(clip.channels(), c.channels);
    EXPECT_EQ(clip.frequency(), 8000);
    EXPECT_EQ(clip.data(), c.samples);
  }
}

TEST(WavDecoding, LengthIsFramesOverRate) {
  WavLayout s;
  s.channels = 2;
  // 8000 frames a second at 4 bytes each, halved: 16000 bytes, or 4000 frames.
  s.data.assign(8000 * 4 / 2, 0);  // half a second of stereo 16-bit
  const AudioClip clip = AudioClip::FromWav(MakeWav(s), "t.wav");
  EXPECT_EQ(clip.samples(), 4000);
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
}

TEST(WavDecoding, BadFilesFailWithTheirName) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not a WAV file"},
      {"not RIFF", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV file"},
      {"no format", MakeWav({.withFormat = false}), "data before its format"},
      {"no data", MakeWav({.withData = false}), "without a data chunk"},
      {"compressed", MakeWav({.format = 2}), "unsupported WAV encoding"},
      {"extensible ADPCM", MakeWav({.format = 0xFFFE, .subFormat = 2}),
       "unsupported WAV encoding"},
      {"12-bit", MakeWav({.bits = 12}), "12 bits"},
      {"16-bit float", MakeWav({.format = 3, .bits = 16}), "16 bits"},
      {"surround", MakeWav({.channels = 6}), "only mono and stereo"},
      {"zero rate", MakeWav({.rate = 0}), "sample rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An exception of another type is not caught here and fails the test.
    try {
      AudioClip::FromWav(c.bytes, "sounds/bad.wav");
      ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("sounds/bad.wav"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(OggDecoding, DecodesVorbisAndRejectsOtherBytes) {
  const AudioClip clip = AudioClip::Load(audiotest::FixtureAssets() + "/sounds/tone.ogg", "sounds/tone.ogg");
  EXPECT_EQ(clip.channels(), 2);
  EXPECT_EQ(clip.frequency(), 22050);
  EXPECT_NEAR(clip.length(), 0.5f, 0.01f);
  // The fixture is a sine of peak 0.5: the decoded peak is close to it.
  int peak = 0;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
  for (std::int16_t s : clip.data()) peak = std::max(peak, std::abs(int(s)));
  EXPECT_NEAR(peak / 32767.0, 0.5, 0.05);

  EXPECT_THROW(AudioClip::Load(audiotest::FixtureAssets() + "/sounds/broken.ogg", "sounds/broken.ogg"),
               engine::ContentError);
  EXPECT_THROW(AudioClip::FromOgg({}, "empty.ogg"), engine::ContentError);
}

TEST(OggDecoding, DamagedFilesAreRefusedQuicklyNamingTheFile) {
  for (const char* name : {"ogg_fuzz_29bcfba7.ogg", "ogg_fuzz_3636a01d.ogg", "ogg_fuzz_7bf1f121.ogg", "ogg_fuzz_b3a68c82.ogg",
                           "ogg_hang.ogg"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(FERROLUNE_TEST_FIXTURES) + "/audio/damaged/" + name;
    try {
      AudioClip::Load(file, name);
      ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

// Both outcomes pass. What fails is another exception type, a crash, or more sound than the whole
// file holds.
TEST(OggDecoding, EveryCutOfAGoodFileIsRefusedOrDecodes) {
  std::ifstream in(audiotest::FixtureAssets() + "/sounds/tone.ogg", std::ios::binary);
  const std::vector<std::uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t size = 1; size < whole.size(); size += 97) {
    try {
      const AudioClip clip = AudioClip::FromOgg(std::span(whole).first(size), "cut.ogg");
      // Half a second at 22050 Hz is 11025 frames; 4096 more are allowed as slack.
      EXPECT_LE(clip.samples(), 11025 + 4096);
    } catch (const engine::ContentError&) {
    }
  }
}

// A file that ends before its last page still loads what it holds, and one line says so.
TEST(OggDecoding, AFileCutShortLoadsWhatItHoldsWithOneLineNamingIt) {
  const std::filesystem::path shipped = std::string(FERROLUNE_SOURCE_ASSETS) + "/music/meadow_drift.ogg";
  std::ifstream in(shipped, std::ios::binary);
  const std::vector<char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The process id keeps test runs going on at the same time from sharing the file.
  const std::filesystem::path cut =
      std::filesystem::temp_directory_path() / ("ferrolune-cut-" + std::to_string(::getpid()) + ".ogg");
  struct Case {
    std::size_t bytes;
    float atLeast, atMost;  // seconds that can play
  };
  // A cut at 5000 bytes must still load, as a clip of length 0, rather than throw.
  for (const Case c : {Case{5000, 0, 0}, Case{100000, 5, 20}, Case{whole.size(), 60, 80}}) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // Load reads them. Opening it again empties the previous cut.
    std::ofstream(cut, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(c.bytes));
    testing::internal::CaptureStderr();
    const AudioClip clip = AudioClip::Load(cut, "music/cut.ogg");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GE(clip.length(), c.atLeast) << c.bytes;
    EXPECT_LE(clip.length(), c.atMost) << c.bytes;
    if (c.bytes == whole.size()) {
      EXPECT_EQ(said, "") << "a whole file loads without a word";
    } else {
      EXPECT_NE(said.find("music/cut.ogg: the file is cut short"), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
  }
  std::filesystem::remove(cut);
}

// Bad constructor arguments give std::invalid_argument, not ContentError. The last case has three
// samples, which do not divide into stereo frames.
TEST(AudioClip, RejectsImpossibleShapes) {
  EXPECT_THROW(AudioClip("c", 3, 44100, {}), std::invalid_argument);
  EXPECT_THROW(AudioClip("c", 1, 0, {}), std::invalid_argument);
  EXPECT_THROW(AudioClip("c", 2, 44100, {1, 2, 3}), std::invalid_argument);
}

class ClipLoading : public audiotest::AudioTest {};

TEST_F(ClipLoading, ResourcesLoadWavAndOggOnceEach) {
  auto& res = engine->resources();
  auto wav = res.Load<AudioClip>("sounds/tone.wav");
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->name(), "sounds/tone.wav");
  EXPECT_EQ(wav->frequency(), 22050);
  EXPECT_NEAR(wav->length(), 0.25f, 1e-4f);
  // Compares pointers: the second load must return the same object, not an equal copy.
  EXPECT_EQ(res.Load<AudioClip>("sounds/tone.wav"), wav);
  EXPECT_EQ(res.Load<AudioClip>("sounds/tone.ogg")->channels(), 2);
}

TEST_F(ClipLoading, BrokenOrMissingClipsFailTheLoad) {
  auto& res = engine->resources();
  EXPECT_THROW(res.Load<AudioClip>("sounds/broken.ogg"), engine::ContentError);
  EXPECT_THROW(res.Load<AudioClip>("sounds/missing.wav"), engine::ContentError);
  EXPECT_THROW(res.Load<AudioClip>("../outside.wav"), engine::ContentError);
  // TryLoad answers null for the same file that makes Load throw.
  EXPECT_EQ(res.TryLoad<AudioClip>("sounds/broken.ogg"), nullptr);
}

}  // namespace
