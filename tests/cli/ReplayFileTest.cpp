// Replays on the command line: a run recorded from an input script plays back to "matched"
// with the same outcome; a replay of a changed scene, of another version or a broken, oversized
// or hand-made file is refused with one line and exit status 1; absurd inputs are clamped as the
// live input is; a replay that cannot be written costs the replay alone.

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/replay/ReplayFile.h"
#include "tests/cli/RunFixture.h"

namespace {

using clitest::Outcome;
using clitest::RunTest;
namespace fs = std::filesystem;

const fs::path kReplays = fs::path(FERROLUNE_TEST_FIXTURES) / "replays";
constexpr std::size_t kOuterBytes = 20;  // magic, format version, inflated size, CRC-32

nlohmann::json ReadReport(const fs::path& file) { return nlohmann::json::parse(clitest::ReadText(file)); }

Replays::Replay Fixture() {
  Replays::LoadResult loaded = Replays::Load(kReplays / "level1.replay");
  EXPECT_TRUE(loaded) << loaded.error;
  return loaded ? std::move(*loaded.replay) : Replays::Replay{};
}

// The fixture's inflated fields, changed by `edit`, packed again with a right size and CRC:
// a file that only the fields' own checks can refuse.
std::string Repacked(void (*edit)(std::string& fields)) {
  const std::string file = clitest::ReadText(kReplays / "level1.replay");
  std::uint32_t size = 0;
  std::memcpy(&size, file.data() + 12, 4);
  std::string fields(size, '\0');
  uLongf out = size;
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(fields.data()), &out,
                       reinterpret_cast<const Bytef*>(file.data() + kOuterBytes), static_cast<uLong>(file.size() - kOuterBytes)),
            Z_OK);
  edit(fields);
  std::string packed(compressBound(static_cast<uLong>(fields.size())), '\0');
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(fields.data()),
           static_cast<uLong>(fields.size()));
  packed.resize(packedSize);
  std::string head = file.substr(0, kOuterBytes);
  const auto newSize = static_cast<std::uint32_t>(fields.size());
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(fields.data()), static_cast<uInt>(fields.size())));
  std::memcpy(head.data() + 12, &newSize, 4);
  std::memcpy(head.data() + 16, &crc, 4);
  return head + packed;
}

// Where the three list sizes lie in the fields: after the two texts and the fixed header.
std::size_t CountsAt(const std::string& fields) {
  std::uint32_t n = 0;
  std::size_t at = 0;
  for (int text = 0; text < 2; ++text) {
    std::memcpy(&n, fields.data() + at, 4);
    at += 4 + n;
  }
  return at + 4 + 8 * 3 + 8 * 4 + 8 + 4 + 4 + 4 + 1 + 4 + 8 + 8;
}

class ReplayFileTest : public RunTest {
 protected:
  Outcome Replay(const fs::path& file, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--data-dir", (root / "play").string(), "--no-render", "--replay", file.string(),
                                  "--report", (root / "play.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    clitest::WriteText(root / name, bytes);
    return root / name;
  }
};

// The must-show: Level 1 won with an input script, its replay played back.
TEST_F(ReplayFileTest, AScriptedWinOfLevel1PlaysBackMatchedWithTheSameOutcome) {
  const Outcome recorded = Run({"--data-dir", data.string(), "--no-render", "--level", "1", "--input-script",
                                (kReplays / "level1-win.json").string(), "--frames", "1500", "--report",
                                (root / "rec.json").string()});
  ASSERT_EQ(recorded.status, 0) << recorded.stderrText;
  const auto rec = ReadReport(root / "rec.json");
  ASSERT_EQ(rec["result"], "won");
  ASSERT_TRUE(fs::exists(data / "replays" / "run-00000001.replay"));
  EXPECT_TRUE(fs::exists(data / "replays" / "best-scenes_levels_Level 1_scene.replay"));

  const Outcome played = Replay(data / "replays" / "run-00000001.replay");
  ASSERT_EQ(played.status, 0) << played.stderrText;
  EXPECT_TRUE(played.GameLines().empty()) << played.stderrText;
  const auto play = ReadReport(root / "play.json");
  EXPECT_EQ(play["replay"], "matched");
  EXPECT_EQ(play["result"], rec["result"]);
  EXPECT_EQ(play["points"], rec["points"]);
  EXPECT_EQ(play["levelTime"], rec["levelTime"]);
  // Playing back records nothing.
  EXPECT_FALSE(fs::exists(root / "play" / "replays"));
}

// One byte of the level's scene file changed: the replay is refused, naming the scene.
TEST_F(ReplayFileTest, AReplayOfAChangedSceneIsRefusedNamingIt) {
  Edit("scenes/levels/Level 1.scene", "\"name\"", "\"name\" ");
  const Outcome out = Replay(kReplays / "level1.replay", {"--assets", CopyAssets().string()});
  ExpectOneLine(out, 1, {"level1.replay", "scenes/levels/Level 1.scene", "changed"});
  EXPECT_FALSE(fs::exists(root / "play.json"));
}

// Broken, oversized, newer and hand-made files: one line each, exit status 1, quickly.
TEST_F(ReplayFileTest, ABrokenOrForeignFileIsRefusedWithOneLine) {
  const std::string good = clitest::ReadText(kReplays / "level1.replay");
  std::string flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  std::string newer = good;
  newer[8] = 2;
  std::string lying = good;
  lying[12] = static_cast<char>(lying[12] ^ 0x01);  // the inflated size, one off
  Replays::Replay other = Fixture();
  other.header.gameVersion = "0.0.9";
  Replays::Replay elsewhere = Fixture();
  elsewhere.header.sceneName = "scenes/levels/Level 99.scene";
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty.replay", "", "truncated"},
      {"truncated.replay", good.substr(0, good.size() / 2), "cut short"},
      {"header-only.replay", good.substr(0, 14), "truncated"},
      {"flipped.replay", flipped, "damaged"},
      {"newer.replay", newer, "newer game"},
      {"lying-size.replay", lying, "replay"},
      {"text.replay", "[{\"at\": 0, \"axis\": \"Vertical\", \"value\": 1}]", "not a replay file"},
      {"hand-made.replay", std::string("FRLNRPLY\x01\0\0\0\xff\xff\xff\x1f\0\0\0\0garbage", 27), "256 MB"},
      {"bomb.replay", std::string("FRLNRPLY\x01\0\0\0\xff\xff\xff\x0f\0\0\0\0garbage", 27), "larger than it can hold"},
      {"garbage.replay", std::string("FRLNRPLY\x01\0\0\0\x40\0\0\0\0\0\0\0garbage", 27), "does not decode"},
      {"version.replay", Replays::Encode(other), "recorded by Ferrolune 0.0.9"},
      {"elsewhere.replay", Replays::Encode(elsewhere), "Level 99.scene is not in this build"},
      {"ten-million-frames.replay", Repacked([](std::string& f) {
         const std::uint32_t n = 10'000'000;
         std::memcpy(f.data() + CountsAt(f), &n, 4);
       }), "more than 2097152 frames"},
      {"nan-frame-time.replay", Repacked([](std::string& f) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         std::memcpy(f.data() + CountsAt(f) + 12, &nan, 4);
       }), "a frame time is not a number"},
      {"huge-time-scale.replay", Repacked([](std::string& f) {
         std::uint32_t frames = 0;
         std::memcpy(&frames, f.data() + CountsAt(f), 4);
         const float huge = 1e30f;
         std::memcpy(f.data() + CountsAt(f) + 12 + 4 * frames, &huge, 4);
       }), "a time scale is out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = Replay(Write(c.name, c.bytes));
    ExpectOneLine(out, 1, {c.name, c.says});
  }
  // A file over 64 MB is not read at all.
  const fs::path big = Write("big.replay", good);
  fs::resize_file(big, (64u << 20) + 1);
  ExpectOneLine(Replay(big), 1, {"big.replay", "larger than 64 MB"});
  ExpectOneLine(Replay(root / "missing.replay"), 1, {"missing.replay", "not found"});
}

// Steering of 1e30 and NaN is clamped as the live steering would be: the run plays to its end
// with the ball somewhere real, never a crash or a hang.
TEST_F(ReplayFileTest, AbsurdSteeringIsClampedAndPlays) {
  Replays::Replay r = Fixture();
  for (std::size_t i = 0; i < r.frames.size(); ++i)
    for (auto& s : r.frames[i].steering)
      s = i % 2 ? engine::Vec2(1e30f, -1e30f) : engine::Vec2(std::numeric_limits<float>::quiet_NaN());
  const Outcome out = Replay(Write("absurd.replay", Replays::Encode(r)));
  ASSERT_EQ(out.status, 0) << out.stderrText;
  const auto report = ReadReport(root / "play.json");
  EXPECT_EQ(report["replay"].get<std::string>().rfind("diverged at frame ", 0), 0u) << report["replay"];
  for (const auto& v : report["ball"]["position"]) EXPECT_TRUE(std::isfinite(v.get<double>()));
}

// A replays folder that cannot be written (a file stands in its place): the run and its win
// go on, the save is written, and one line says the replay was not kept.
TEST_F(ReplayFileTest, AReplayThatCannotBeWrittenCostsOnlyTheReplay) {
  clitest::WriteText(data / "replays", "not a folder");
  const Outcome out = Run({"--data-dir", data.string(), "--no-render", "--level", "1", "--autopilot", "--report",
                           (root / "rec.json").string()});
  ExpectOneLine(out, 0, {"replay not kept", "replays"});
  EXPECT_EQ(ReadReport(root / "rec.json")["result"], "won");
  EXPECT_TRUE(fs::exists(data / "save.dat"));
  EXPECT_EQ(clitest::ReadText(data / "replays"), "not a folder");
}

}  // namespace
