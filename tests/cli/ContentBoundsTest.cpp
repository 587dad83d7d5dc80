// Content that names nothing where a template belongs, a template of the wrong kind, sizes no
// machine can build, numbers a float cannot hold, speeds that freeze what they drive, and an
// autopilot that can never get on: each stops at once with one line naming the file and the
// field (or where the autopilot is held) and the documented status.

#include <algorithm>

#include "tests/cli/RunFixture.h"

namespace {

using clitest::Outcome;
using clitest::RunTest;
namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(FERROLUNE_TEST_FIXTURES) / ".." / "fuzz" / "corpus";
const std::string kMenu = "scenes/Menu.scene";
const std::string kLevel = "scenes/levels/Level 1.scene";

class ContentBoundsTest : public RunTest {
 protected:
  Outcome RunLevel(int level, int frames = 600, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--assets", (root / "assets").string(), "--data-dir", data.string(),
                                  "--level",  std::to_string(level),      "--frames",   std::to_string(frames)};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
  Outcome RunScene(const fs::path& scene, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--data-dir", data.string(), "--scene", scene.string(), "--frames", "600"};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
};

// The menu scene names the templates and clips of every level; each left null fails its load.
TEST_F(ContentBoundsTest, ANullOrWrongTemplateInTheMenuSceneIsNamed) {
  const struct {
    std::string from, to;
    std::vector<std::string> says;
  } cases[] = {
      {"\"Player\": \"prefabs/Ball.prefab\"", "\"Player\": null", {"GameManager.Player", "null"}},
      {"\"GameGUIPrefab\": \"prefabs/GameGUI.prefab\"", "\"GameGUIPrefab\": null", {"GameManager.GameGUIPrefab", "null"}},
      {"\"Camera\": \"prefabs/CameraRig.prefab\"", "\"Camera\": null", {"GameManager.Camera", "null"}},
      {"\"Camera\": \"prefabs/CameraRig.prefab\"", "\"Camera\": \"prefabs/Gem.prefab\"",
       {"GameManager.Camera", "prefabs/Gem.prefab", "not a template of the right kind", "CameraController"}},
      {"\"Player\": \"prefabs/Ball.prefab\"", "\"Player\": \"prefabs/CameraRig.prefab\"",
       {"GameManager.Player", "PlayerController"}},
      {"\"Player\": \"prefabs/Ball.prefab\",", "", {"GameManager.Player", "missing"}},
      {"\"Music\": [\"music/meadow_drift.ogg\"", "\"Music\": [null, \"music/meadow_drift.ogg\"",
       {"GameManager.Music[0]", "null"}},
      {"\"ItemPrefab\": \"prefabs/menu/ShopItem.prefab\"", "\"ItemPrefab\": null", {"Shop.ItemPrefab", "null"}},
      {"\"ButtonLevelPrefab\": \"prefabs/menu/LevelButton.prefab\"", "\"ButtonLevelPrefab\": null",
       {"LevelSelect.ButtonLevelPrefab", "null"}},
      {"\"ButtonPrefab\": \"prefabs/menu/DialogButton.prefab\"", "\"ButtonPrefab\": null",
       {"ConfirmationDialog.ButtonPrefab", "null"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    fs::remove_all(root / "assets");
    Edit(kMenu, c.from, c.to);
    std::vector<std::string> says = c.says;
    says.push_back(kMenu);
    ExpectOneLine(RunLevel(1), 1, says);
  }
}

// The round's level files, kept in the scene corpus: each is refused as it loads.
TEST_F(ContentBoundsTest, LevelsBeyondTheirBoundsAreRefusedAsTheyLoad) {
  const struct {
    const char* file;
    std::vector<std::string> says;
  } cases[] = {
      {"rain_prefab_null.scene", {"Level11Spawner.Prefab[0]", "null"}},
      {"rain_objectcount_max.scene", {"Level11Spawner.ObjectCount", "2147483647", "0 … 1000"}},
      {"grid_300x300.scene", {"Level12Spawner.GridSizeX", "300", "0 … 64"}},
      {"minimap_16384.scene", {"MinimapSystem.PreviewRenderSize", "16384", "1 … 4096"}},
      {"bodies_1001.scene", {"object \"b\"", "Rigidbody", "more than 1000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path scene = kCorpus / "scene" / c.file;
    std::vector<std::string> says = c.says;
    says.push_back(scene.string());
    ExpectOneLine(RunScene(scene, {"--autopilot"}), 1, says);
  }
}

// Numbers that would read as infinity, and speeds that would freeze an element.
TEST_F(ContentBoundsTest, NumbersBeyondAFloatAndSpeedsOfZeroOrLessAreRefused) {
  const struct {
    std::string file, from, to;
    int level;
    std::vector<std::string> says;
  } cases[] = {
      {"prefabs/LevelBase.prefab", "\"fogDensity\": 0.012", "\"fogDensity\": 1e39", 1,
       {"prefabs/LevelBase.prefab", "Environment.fogDensity", "1e+39", "beyond the range"}},
      {kLevel, "\"position\": [0, 0, 0]", "\"position\": [0, -3.5e38, 0]", 1, {kLevel, "\"Start\"", "position"}},
      {"scenes/levels/Level 3.scene", "\"MoveSpeed\": 1.5", "\"MoveSpeed\": 0", 3,
       {"Level 3.scene", "Platform.MoveSpeed", "0 is not above 0"}},
      {"prefabs/Door.prefab", "\"SlideSpeed\": 2", "\"SlideSpeed\": -2", 4,
       {"prefabs/Door.prefab", "Door.SlideSpeed", "-2"}},
      {"prefabs/Button.prefab", "\"PushSpeed\": 0.012", "\"PushSpeed\": 0", 4,
       {"prefabs/Button.prefab", "PressureButton.PushSpeed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    fs::remove_all(root / "assets");
    Edit(c.file, c.from, c.to);
    ExpectOneLine(RunLevel(c.level), 1, c.says);
  }
}

// A template the level's own code finds wrong once it runs is named like a field refused at load.
TEST_F(ContentBoundsTest, ATemplateTheLevelFindsWrongNamesItsField) {
  const std::string grid = "scenes/levels/Bonus/Level 12.scene";
  const struct {
    std::string to;
    std::vector<std::string> says;
  } cases[] = {
      {"prefabs/Gem.prefab", {"prefabs/Gem.prefab", "has no Teleporter"}},
      {"prefabs/Teleporter.prefab", {"prefabs/Teleporter.prefab", "second child has no renderer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    fs::remove_all(root / "assets");
    Edit(grid, "\"TeleporterPrefab\": \"prefabs/GridPad.prefab\"", "\"TeleporterPrefab\": \"" + c.to + "\"");
    std::vector<std::string> says = c.says;
    says.insert(says.end(), {grid, "object \"Grid\"", "field \"Level12Spawner.TeleporterPrefab\""});
    ExpectOneLine(RunLevel(12, 60), 1, says);
  }
}

// A chain of templates deeper than the nesting bound is told apart from one that holds itself.
TEST_F(ContentBoundsTest, DeepAndSelfContainingTemplatesAreToldApart) {
  const fs::path assets = CopyAssets();
  for (int i = 0; i < 40; ++i) {
    const std::string next = i < 39 ? "{\"prefab\": \"prefabs/Chain" + std::to_string(i + 1) + ".prefab\"}" : "";
    clitest::WriteText(assets / ("prefabs/Chain" + std::to_string(i) + ".prefab"),
                       "{\"name\": \"Link\", \"children\": [{\"name\": \"Holder\", \"children\": [" + next + "]}]}");
  }
  Edit(kLevel, "{\"name\": \"Start\",", "{\"prefab\": \"prefabs/Chain0.prefab\"}, {\"name\": \"Start\",");
  const Outcome deep = RunLevel(1);
  ExpectOneLine(deep, 1, {"nested more than 64 levels deep", "template files", "prefabs/Chain0.prefab"});
  EXPECT_EQ(deep.stderrText.find("contains itself"), std::string::npos);

  clitest::WriteText(assets / "prefabs/Chain5.prefab",
                     "{\"name\": \"Link\", \"children\": [{\"prefab\": \"prefabs/Chain3.prefab\"}]}");
  ExpectOneLine(RunLevel(1), 1,
                {"prefabs/Chain5.prefab", "field \"prefab\"", "contains itself",
                 "prefabs/Chain3.prefab → prefabs/Chain4.prefab → prefabs/Chain5.prefab → prefabs/Chain3.prefab"});
}

TEST_F(ContentBoundsTest, APictureFileBeyondItsBoundIsRefusedBeforeItIsDecoded) {
  const fs::path assets = CopyAssets();
  fs::remove(assets / "textures/FloorTile.png");
  fs::copy_file(fs::path(FERROLUNE_TEST_FIXTURES) / "repro" / "picture_8193_wide.png", assets / "textures/FloorTile.png");
  ExpectOneLine(RunLevel(1, 300), 1, {"textures/FloorTile.png", "8193 × 2 pixels", "at most 8192"});
}

TEST_F(ContentBoundsTest, AFontWithAGlyphWiderThanItsAtlasIsUsedOrRefusedNeverOverflows) {
  const fs::path assets = CopyAssets();
  fs::remove(assets / "fonts/DejaVuSans.ttf");
  fs::copy_file(kCorpus / "font" / "font_wide_glyph_overflow.ttf", assets / "fonts/DejaVuSans.ttf");
  ExpectOneLine(RunLevel(1, 300), 1, {"fonts/DejaVuSans.ttf", "cannot draw its letters"});
}

TEST_F(ContentBoundsTest, AnInputScriptValueBeyondAMillionIsACommandLineError) {
  const fs::path script = kCorpus / "input_script" / "axis_1e7.json";
  ExpectOneLine(Run({"--data-dir", data.string(), "--frames", "30", "--input-script", script.string()}), 2,
                {script.string(), "event 1", "value", "beyond ±1e6"});
}

// An autopilot that cannot get on gives up after two minutes of game time, saying where it is held.
TEST_F(ContentBoundsTest, AHeldAutopilotGivesUpSayingWhere) {
  ExpectOneLine(Run({"--data-dir", data.string(), "--no-render", "--fixed-dt", "0.05", "--autopilot", "--frames",
                     "5000"}),
                3, {"--autopilot", kMenu, "held for 120 s with no ball to steer"});

  // The first door's panel can never rise to 9.
  Edit("scenes/levels/Level 4.scene", "\"Reaches\": [0, 3.2, 12.2]", "\"Reaches\": [0, 9, 12.2]");
  ExpectOneLine(RunLevel(4, 5000, {"--no-render", "--fixed-dt", "0.05", "--autopilot"}), 3,
                {"Level 4.scene", "held at waypoint 2 for 120 s", "waits for \"First Door/Panel\" y 3.20, wants 9.00",
                 "at (0.00, 3.20, 12.20), wants (0.00, 9.00, 12.20) within 0.25"});
}

// A door nothing opens: the run says which door holds it and how far its panel is from open,
// whether the path waits for the panel or runs straight at the door.
TEST_F(ContentBoundsTest, AHeldAutopilotNamesTheDoorThatNeverOpens) {
  const fs::path shut = fs::path(FERROLUNE_TEST_FIXTURES) / "autopilot" / "ShutDoor.scene";
  const auto held = [this](const fs::path& scene) {
    return Run({"--data-dir", data.string(), "--scene", scene.string(), "--frames", "5000", "--no-render", "--fixed-dt",
                "0.05", "--autopilot"});
  };
  ExpectOneLine(held(shut), 3,
                {"ShutDoor.scene", "held at waypoint 0 for 120 s", "waits for \"Gate/Panel\" y 1.00, wants 3.20"});

  std::string noWait = clitest::ReadText(shut);
  const std::string waits = ",\n      \"Waits\": [{\"At\": 0, \"Until\": {\"ref\": \"gatePanel\"}, \"Reaches\": [0, 3.2, 6]}]";
  ASSERT_NE(noWait.find(waits), std::string::npos);
  noWait.erase(noWait.find(waits), waits.size());
  const fs::path rushed = root / "RushedDoor.scene";
  clitest::WriteText(rushed, noWait);
  ExpectOneLine(held(rushed), 3,
                {"held at waypoint 1 for 120 s", "the door \"Gate\" is in the way: \"Gate/Panel\" y 1.00, wants 3.20",
                 "m from (0.00, 0.50, 12.00)"});
}

}  // namespace
