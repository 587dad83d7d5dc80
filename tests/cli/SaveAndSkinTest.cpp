// Saves and skins a player or a modder may bring, and saves that cannot be written: each case
// gives at most one line naming the file and field, the documented exit status, and loses
// nothing the player had.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/cli/RunFixture.h"
#include "tests/game/progress/SaveFileDecoder.h"

namespace {

using clitest::Outcome;
using clitest::RunTest;
namespace fs = std::filesystem;

const fs::path kRepro = fs::path(FERROLUNE_TEST_FIXTURES) / "repro";

class SaveAndSkinTest : public RunTest {
 protected:
  void PlaceSave(const char* file) {
    fs::create_directories(data);
    fs::copy_file(kRepro / file, data / "save.dat", fs::copy_options::overwrite_existing);
  }
  Outcome PlayLevel1(std::vector<std::string> extra = {}) {
    // Large steps: the autopilot wins at every step up to 1/20 s, in fewer frames.
    std::vector<std::string> args{"--data-dir", data.string(), "--level", "1", "--autopilot", "--fixed-dt", "0.05",
                                  "--frames", "3000", "--report", (root / "report.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
  bool Won() const { return clitest::ReadText(root / "report.json").find("\"result\": \"won\"") != std::string::npos; }
  nlohmann::ordered_json Record() const { return savetest::DecodeSaveFile(data / "save.dat").record; }
  // The data folder's files beside the replays the runs keep.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename() != "replays") names.push_back(entry.path().filename().string());
    return names;
  }
};

// A worn skin the folder does not hold: the ball wears skin 0, the win writes that back, and
// what else the record holds stays.
TEST_F(SaveAndSkinTest, AWornSkinTheFolderDoesNotHoldBecomesSkin0) {
  const struct {
    const char* file;
    const char* says;
    std::size_t owned;
  } cases[] = {
      {"save_20skins_wears15.dat", "CurrentActiveSkin 15", 20},
      {"save_noskins_wears99.dat", "CurrentActiveSkin 99", 0},
      {"save_skin_4.dat", "CurrentActiveSkin 4", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(data);
    PlaceSave(c.file);
    const Outcome out = PlayLevel1();
    ExpectOneLine(out, 0, {"save.dat", c.says, "wears skin 0"});
    EXPECT_TRUE(Won());
    const auto record = Record();
    EXPECT_EQ(record["CurrentActiveSkin"], 0);
    EXPECT_EQ(record["SkinUnlockedArray"].size(), c.owned);
  }
}

// A ninth skin numbered 99 is skin 8: bought, it is worn in every level.
TEST_F(SaveAndSkinTest, ASkinPastAGapInTheNumbersIsBoughtAndWorn) {
  const fs::path assets = CopyAssets();
  fs::copy_file(kRepro / "99.skin", assets / "resources" / "PlayerSkins" / "99.skin");
  PlaceSave("save_points_max_for_shop.dat");
  const Outcome bought = Run({"--assets", assets.string(), "--data-dir", data.string(), "--frames", "400", "--input-script",
                              (kRepro / "shop_buy_ninety.json").string()});
  EXPECT_EQ(bought.status, 0) << bought.stderrText;
  EXPECT_TRUE(bought.GameLines().empty()) << bought.stderrText;
  EXPECT_EQ(Record()["CurrentActiveSkin"], 8);
  EXPECT_EQ(Record()["SkinUnlockedArray"][8], true);
  const Outcome played = PlayLevel1({"--assets", assets.string()});
  EXPECT_EQ(played.status, 0) << played.stderrText;
  EXPECT_TRUE(played.GameLines().empty()) << played.stderrText;
  EXPECT_TRUE(Won());
  EXPECT_EQ(Record()["CurrentActiveSkin"], 8);
}

// A price below 0 would wrap a full balance to nothing: the skin is refused when it loads.
TEST_F(SaveAndSkinTest, ASkinCostingLessThan0IsRefusedAndThePointsStay) {
  Edit("resources/PlayerSkins/01.skin", "\"Cost\": 50", "\"Cost\": -1");
  PlaceSave("save_points_max_for_shop.dat");
  const std::string before = clitest::ReadText(data / "save.dat");
  const Outcome out = Run({"--assets", (root / "assets").string(), "--data-dir", data.string(), "--frames", "400",
                           "--input-script", (kRepro / "shop_buy_sunny.json").string()});
  ExpectOneLine(out, 1, {"resources/PlayerSkins/01.skin", "\"Cost\"", "less than 0"});
  EXPECT_EQ(out.stderrText.find("LoadingSystem"), std::string::npos) << "blamed on the routine that loaded it";
  EXPECT_EQ(clitest::ReadText(data / "save.dat"), before);
}

// With 4,000 levels the save is larger than 1 MB; it is read back, and progress adds up.
TEST_F(SaveAndSkinTest, AFourThousandLevelBuildKeepsItsProgress) {
  const fs::path assets = CopyAssets();
  nlohmann::json build{{"scenes", std::vector<std::string>{"scenes/Menu.scene"}}};
  for (int i = 0; i < 4000; ++i) build["scenes"].push_back("scenes/levels/Level 1.scene");
  fs::remove(assets / "build.json");
  clitest::WriteText(assets / "build.json", build.dump());
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const Outcome out = PlayLevel1({"--assets", assets.string()});
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_TRUE(out.GameLines().empty()) << out.stderrText;
    EXPECT_TRUE(Won());
    EXPECT_GT(fs::file_size(data / "save.dat"), std::uintmax_t{1} << 20);
    EXPECT_EQ(Record()["AdCount"], run);
  }
  EXPECT_EQ(Record()["LevelDataArray"].size(), 4001u);
  EXPECT_EQ(Files(), std::vector<std::string>{"save.dat"}) << "nothing kept aside as unreadable";
}

TEST_F(SaveAndSkinTest, ABuildTooLargeToSaveIsRefusedNamingTheBuildList) {
  const fs::path assets = CopyAssets();
  nlohmann::json build{{"scenes", std::vector<std::string>(100001, "scenes/levels/Level 1.scene")}};
  build["scenes"][0] = "scenes/Menu.scene";
  fs::remove(assets / "build.json");
  clitest::WriteText(assets / "build.json", build.dump());
  ExpectOneLine(Run({"--assets", assets.string(), "--data-dir", data.string(), "--frames", "3"}), 1,
                {"build.json", "\"scenes\"", "more than a save file can hold"});
  EXPECT_FALSE(fs::exists(data / "save.dat"));
}

// A save that cannot be written (here its temporary file cannot be made) is said once; the
// old file stays, and a first start says nothing of an unreadable save.
TEST_F(SaveAndSkinTest, ASaveThatCannotBeWrittenIsSaidOnce) {
  const struct {
    const char* what;
    const char* save;
  } cases[] = {{"a first start", nullptr}, {"an earlier save", "save_points_max.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    fs::create_directories(data / "save.dat.tmp");
    if (c.save) PlaceSave(c.save);
    const std::string before = c.save ? clitest::ReadText(data / "save.dat") : std::string();
    const Outcome out = PlayLevel1();
    ExpectOneLine(out, 0, {"save.dat", "could not be written", "progress could not be saved"});
    EXPECT_TRUE(Won());
    if (c.save) {
      EXPECT_EQ(clitest::ReadText(data / "save.dat"), before);
    }
    auto files = Files();
    std::sort(files.begin(), files.end());
    const std::vector<std::string> left = c.save ? std::vector<std::string>{"save.dat", "save.dat.tmp"}
                                                 : std::vector<std::string>{"save.dat.tmp"};
    EXPECT_EQ(files, left);
  }
}

// Links are never written through: a linked save is refused in one line, its target kept; a
// screenshot to a link is refused and the link's target keeps what it held.
TEST_F(SaveAndSkinTest, LinksAreNeverWrittenThrough) {
  const fs::path target = root / "elsewhere" / "good.dat";
  fs::create_directories(target.parent_path());
  fs::copy_file(kRepro / "save_points_max.dat", target);
  fs::create_directories(data);
  fs::create_symlink(target, data / "save.dat");
  ExpectOneLine(PlayLevel1(), 0, {"save.dat", "symbolic link", "without saving"});
  EXPECT_TRUE(Won());
  EXPECT_TRUE(fs::is_symlink(data / "save.dat"));
  EXPECT_EQ(clitest::ReadText(target), clitest::ReadText(kRepro / "save_points_max.dat"));

  clitest::WriteText(root / "victim.txt", "victim");
  fs::create_symlink(root / "victim.txt", root / "x.png");
  ExpectOneLine(Run({"--data-dir", (root / "other").string(), "--frames", "30", "--screenshot", "x.png"}), 1,
                {"screenshot", "x.png", "symbolic link"});
  EXPECT_EQ(clitest::ReadText(root / "victim.txt"), "victim");
}

}  // namespace
