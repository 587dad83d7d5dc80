// Bad input a hostile or unlucky player may give the game: each case gives one clear line and
// the documented exit status (2 for the command line, 1 for broken content or settings), and
// loses nothing.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <functional>

#include "tests/cli/RunFixture.h"
#include "tests/game/progress/SaveFileDecoder.h"

namespace {

using clitest::Outcome;
using clitest::RunTest;
namespace fs = std::filesystem;

// Starts the game as a separate run for each case and judges it from outside: by its exit status,
// its one line of error text and the files it leaves. The fixture supplies the root and data
// folders, and the cases spoil one thing in them, such as an argument, a copied asset or the save,
// before calling Run. Tables of cases share one loop, which clears what the previous row changed
// where that matters. Several tests also make a good run, or look at the disk afterwards, so that
// a refusal with side effects does not pass.
const fs::path kRepro = fs::path(FERROLUNE_TEST_FIXTURES) / "repro";
const fs::path kSceneCorpus = fs::path(FERROLUNE_TEST_FIXTURES) / ".." / "fuzz" / "corpus" / "scene";
// Relative to the assets folder, and also the form in which error lines are expected to name the
// level.
const std::string kLevel = "scenes/levels/Level 1.scene";

using CommandLineTest = RunTest;

// Each row pairs arguments with a piece of the line they must produce; the row about --assets with
// a missing folder, for example, must repeat the folder's name.
TEST_F(CommandLineTest, MistakesOnTheCommandLineExitWith2) {
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--report", ""}, "--report needs a value"},
      {{"--screenshot", ""}, "--screenshot needs a value"},
      {{"--input-script", ""}, "--input-script needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--assets", ""}, "--assets needs a value"},
      {{"--assets", "no/such/folder"}, "--assets no/such/folder: no such folder"},
      {{"--input-script", "no-such-script.json"}, "--input-script no-such-script.json: not found"},
      {{"--input-script", "/dev/zero"}, "--input-script /dev/zero: not a regular file"},
      {{"--frames", "many"}, "--frames"},
      {{"--newcomer"}, "--newcomer needs --autopilot"},
      {{"--attempts", "3"}, "--attempts needs --autopilot"},
      {{"--autopilot", "--attempts", "0"}, "--attempts must be 1 or more"},
      {{"--autopilot", "--attempts", "two"}, "--attempts: \"two\" is not a valid number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = c.args;
    // A frame limit ends the run even if the bad argument is wrongly accepted.
    args.insert(args.end(), {"--frames", "5"});
    // The row that tests --frames itself must not get a second, valid value: its four arguments
    // are cut back to "--frames" and "many".
    if (c.args[0] == "--frames") args.resize(2);
    ExpectOneLine(Run(args), 2, {c.says});
  }
  EXPECT_FALSE(fs::exists(root / "save.dat"));  // an empty data folder is not the working one
}

TEST_F(CommandLineTest, AutopilotOnALevelWithoutADemoPathSaysSoAndExitsWith2) {
  const fs::path level = CopyAssets() / kLevel;
  // Comments in the scene are accepted when parsing; dump writes the scene back without them.
  auto scene = nlohmann::json::parse(clitest::ReadText(level), nullptr, true, /*ignore_comments=*/true);
  auto& objects = scene["objects"];
  // Only the top-level objects are searched, so the demo path has to stay at that level for this
  // test to remove it.
  objects.erase(std::remove_if(objects.begin(), objects.end(), [](const auto& o) { return o.value("name", "") == "Demo Path"; }),
                objects.end());
  // Removing the file first makes WriteText create a new one instead of writing into whatever the
  // copy placed there.
  fs::remove(level);
  clitest::WriteText(level, scene.dump());
  const Outcome out = Run({"--assets", (root / "assets").string(), "--data-dir", data.string(), "--level", "1",
                           "--autopilot", "--frames", "600"});
  ExpectOneLine(out, 2, {"--autopilot", kLevel, "no demo path"});
}

TEST_F(CommandLineTest, TheReportIsWrittenOnlyToARegularFileInAnExistingFolder) {
  // The link's target does not exist, so a report written through the link would create
  // elsewhere.json, which is checked for below.
  fs::create_symlink(root / "elsewhere.json", root / "link.json");
  const struct {
    std::string report;
  } cases[] = {{"link.json"}, {"missing/folder/report.json"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    ExpectOneLine(Run({"--data-dir", data.string(), "--frames", "3", "--report", c.report}), 1, {"report", c.report});
  }
  EXPECT_TRUE(fs::is_symlink(root / "link.json"));
  EXPECT_FALSE(fs::exists(root / "elsewhere.json"));
  EXPECT_FALSE(fs::exists(root / "missing"));
  if (::geteuid() == 0) {  // a device node: only root can make one
    ASSERT_EQ(::mknod((root / "node").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ExpectOneLine(Run({"--data-dir", data.string(), "--frames", "3", "--report", "node"}), 1, {"report"});
    // The node must still be a device afterwards, which also catches a report that is written
    // beside it and renamed over it.
    EXPECT_TRUE(fs::is_character_file(root / "node"));
  }
  // The same command with an ordinary file name succeeds, so the refusals above come from the
  // report path alone.
  EXPECT_EQ(Run({"--data-dir", data.string(), "--frames", "3", "--report", "report.json"}).status, 0);
  EXPECT_NE(clitest::ReadText(root / "report.json").find("\"frames\": 3"), std::string::npos);
}

TEST_F(CommandLineTest, ADisplayThatCannotBeOpenedIsSaidInOneLine) {
  // With the Wayland and driver variables out of the way, DISPLAY alone decides where the window
  // would open.
  const std::map<std::string, std::string> env{
      {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", "<unset>"}, {"SDL_VIDEODRIVER", "<unset>"}};
  ExpectOneLine(Run({"--data-dir", data.string(), "--frames", "3"}, env, /*headless=*/false), 1,
                {"cannot open the display \":97\""});
  // The same environment works with --headless, which shows that no display is opened in that
  // mode.
  EXPECT_EQ(Run({"--headless", "--data-dir", data.string(), "--frames", "3"}, env, false).status, 0);
}

using BrokenContentTest = RunTest;

// Content broken in each way stops the run with exit status 1 and one line naming the file.
TEST_F(BrokenContentTest, StopsWithOneLineNamingTheFile) {
  // In each row the text "from" in the named file is replaced by "to", and "says" lists the pieces
  // the error line must hold. The 1e400 row overflows a double, whose largest value is about
  // 1.8e308, and expects both the line and the path of the field.
  const struct {
    const char* what;
    std::string file, from, to;
    std::vector<std::string> says;
  } cases[] = {
      {"a level without a start", kLevel, "\"tag\": \"Start\", ", "", {kLevel, "\"Start\""}},
      {"a custom easing", "scenes/Menu.scene", "\"Easing\": \"ExponentialOut\"", "\"Easing\": \"Custom\"",
       {"scenes/Menu.scene", "Easing", "Custom"}},
      {"an easing number out of range", "scenes/Menu.scene", "\"Easing\": \"ExponentialOut\"", "\"Easing\": 99",
       {"scenes/Menu.scene", "Easing", "99"}},
      {"a number too large", "prefabs/LevelBase.prefab", "\"fogDensity\": 0.012", "\"fogDensity\": 1e400",
       {"prefabs/LevelBase.prefab", "line 18", "children[1].components[0].fogDensity"}},
      {"a ball without a collider", "prefabs/Ball.prefab",
       "{\"type\": \"SphereCollider\", \"radius\": 0.5, \"material\": {\"friction\": 0.6, \"bounciness\": 0.1}},", "",
       {"PlayerController", "\"Player\""}},
      {"a shader that does not compile", "shaders/unlit.frag", "void main", "garbage void main", {"unlit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each row from fresh assets; otherwise the level that lost its start in the first row
    // would also fail the later ones.
    fs::remove_all(root / "assets");
    Edit(c.file, c.from, c.to);
    // One command serves all rows, including those that break the menu scene, so a fault there
    // must stop even a run that asks for level 1.
    const Outcome out = Run({"--assets", (root / "assets").string(), "--data-dir", data.string(), "--level", "1",
                             "--frames", "300"});
    ExpectOneLine(out, 1, c.says);
  }
}

TEST_F(BrokenContentTest, DeepNestingAndMultiplyingPrefabsAreRefusedNamingTheFile) {
  const fs::path assets = CopyAssets();
  fs::remove(assets / kLevel);
  // The corpus file takes the place of level 1, so it is read by the ordinary scene loading of a
  // run.
  fs::copy_file(kSceneCorpus / "deep_children_40000.scene", assets / kLevel);
  ExpectOneLine(Run({"--assets", assets.string(), "--data-dir", data.string(), "--level", "1", "--frames", "300"}),
                1, {kLevel, "nested more than"});

  fs::remove_all(assets);
  // Ten prefabs each holding ten of the next: ten billion objects.
  for (int i = 0; i < 10; ++i) {
    // Bomb0 to Bomb8 each refer ten times to the next one. For i = 9 the inner loop ends at once,
    // so Bomb9 has no children and the chain stops there.
    std::string children;
    for (int k = 0; k < 10 && i < 9; ++k)
      children += std::string(k ? ", " : "") + "{\"prefab\": \"prefabs/Bomb" + std::to_string(i + 1) + ".prefab\"}";
    clitest::WriteText(CopyAssets() / ("prefabs/Bomb" + std::to_string(i) + ".prefab"),
                       "{\"name\": \"Bomb\", \"children\": [" + children + "]}");
  }
  // One reference in the level is enough. The first five generations make 1 + 10 + 100 + 1000 +
  // 10000 = 11111 objects and the sixth would add 100000, so the limit is passed long before the
  // chain is fully expanded.
  Edit(kLevel, "{\"name\": \"Start\",", "{\"prefab\": \"prefabs/Bomb0.prefab\"}, {\"name\": \"Start\",");
  ExpectOneLine(Run({"--assets", assets.string(), "--data-dir", data.string(), "--level", "1", "--frames", "300"}),
                1, {kLevel, "more than 50000 objects"});
}

// The labels of the menu use the bold face, the boards of the level the regular one.
TEST_F(BrokenContentTest, AFontThatCannotBeUsedStopsTheRun) {
  for (const char* font : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
    SCOPED_TRACE(font);
    fs::remove_all(root / "assets");
    const fs::path assets = CopyAssets();
    fs::remove(assets / "fonts" / font);
    // The font exists but holds no bytes, so the run meets an unusable file and not a missing one.
    clitest::WriteText(assets / "fonts" / font, "");
    ExpectOneLine(Run({"--assets", assets.string(), "--data-dir", data.string(), "--level", "1", "--frames", "300"}), 1,
                  {font});
  }
}

// Opening a FIFO for reading normally blocks until a writer appears, and none does here. A loader
// that opened build.json without looking at its kind would hang instead of giving its line.
TEST_F(BrokenContentTest, AFifoAmongTheAssetsIsRefusedWithoutWaiting) {
  const fs::path assets = CopyAssets();
  fs::remove(assets / "build.json");
  ASSERT_EQ(::mkfifo((assets / "build.json").c_str(), 0600), 0);
  ExpectOneLine(Run({"--assets", assets.string(), "--data-dir", data.string(), "--frames", "3"}), 1,
                {"build.json", "not a regular file"});
}

using SaveInputTest = RunTest;

TEST_F(SaveInputTest, ABrokenKeySettingIsNamedWithoutItsValue) {
  const Outcome out = Run({"--data-dir", data.string(), "--frames", "3"}, {{"FERROLUNE_SAVE_KEY", "xyz-secret"}});
  ExpectOneLine(out, 1, {"FERROLUNE_SAVE_KEY"});
  // The line may name the variable but must not repeat its value, because a mistyped key can still
  // give away most of the real one.
  EXPECT_EQ(out.stderrText.find("xyz-secret"), std::string::npos);
}

// Damaged records that once wrapped or refused every level: the level is won and the record
// written back repaired.
TEST_F(SaveInputTest, DamagedRecordsPlayAndAreRepairedAtTheNextSave) {
  // Each check looks at the record after the win. Points must be 2147483647, the largest signed
  // 32-bit integer, so a total at the limit stays there and does not wrap to a negative number.
  // Both skin rows must come back as skin 0, and the level's time must be positive.
  const struct {
    const char* file;
    std::function<void(const nlohmann::ordered_json&)> check;
  } cases[] = {
      {"save_points_max.dat", [](const auto& r) { EXPECT_EQ(r["Points"], 2147483647); }},
      {"save_skin_minus1.dat", [](const auto& r) { EXPECT_EQ(r["CurrentActiveSkin"], 0); }},
      {"save_skin_4.dat", [](const auto& r) { EXPECT_EQ(r["CurrentActiveSkin"], 0); }},
      {"save_level_time_negative.dat", [](const auto& r) { EXPECT_GT(r["LevelDataArray"][1]["Time"], 0.0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The run writes its own save, so the folder is emptied to leave the row's fixture as the only
    // input.
    fs::remove_all(data);
    fs::create_directories(data);
    fs::copy_file(kRepro / c.file, data / "save.dat");
    // The autopilot has to win within 3000 frames, since it is the win that brings the save about.
    const Outcome out = Run({"--data-dir", data.string(), "--level", "1", "--autopilot", "--frames", "3000",
                             "--report", "report.json"});
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_NE(clitest::ReadText(root / "report.json").find("\"result\": \"won\""), std::string::npos);
    // Decodes the file on disk, so the repair is proved in what the next run will load.
    c.check(savetest::DecodeSaveFile(data / "save.dat").record);
  }
}

// Two unreadable saves in a row: both stay on disk, each said in one line.
TEST_F(SaveInputTest, UnreadableSavesAreEachKept) {
  fs::create_directories(data);
  // Properly encoded, but under a key of the test's own, while the second save below is not
  // encoded at all.
  const std::string first = savetest::EncodeSaveText("{\"Points\": 30}", savetest::KeyFromHex("0123456789ABCDEF"));
  savetest::WriteFile(data / "save.dat", first);
  const std::vector<std::string> args{"--data-dir", data.string(), "--level", "1", "--frames", "120"};
  ExpectOneLine(Run(args), 0, {"kept as", "save.dat.bad"});
  savetest::WriteFile(data / "save.dat", "second");
  // The name save.dat.bad is already taken by the first save, so the second gets a number. Status
  // 0 shows that an unreadable save does not stop play.
  ExpectOneLine(Run(args), 0, {"kept as", "save.dat.bad.1"});
  // Compares the whole contents, so neither a changed nor a swapped copy passes.
  EXPECT_EQ(savetest::ReadFile(data / "save.dat.bad"), first);
  EXPECT_EQ(savetest::ReadFile(data / "save.dat.bad.1"), "second");
}

// A save that is no regular file is left as it is, the run plays on and says so once.
TEST_F(SaveInputTest, ASaveThatCannotBeReadIsLeftAndTheRunPlaysOn) {
  // Both kinds would trap a plain read: /dev/zero never reaches its end, and a FIFO waits for a
  // writer.
  const struct {
    const char* what;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    fs::create_directories(data);
    c.plant(data / "save.dat");
    // A long autopilot run goes well past loading, so the file must also survive the moments when
    // the game would save.
    const Outcome out = Run({"--data-dir", data.string(), "--level", "1", "--autopilot", "--frames", "3000"});
    ExpectOneLine(out, 0, {"save.dat", "not a regular file", "without saving"});
    // symlink_status looks at the entry itself and does not follow the link, so a link replaced by
    // a real save is noticed.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(data / "save.dat")));
    // Nothing beside it but the run's replays.
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_TRUE(entry.path().filename() == "save.dat" || entry.path().filename() == "replays") << entry.path();
  }
}

}  // namespace
