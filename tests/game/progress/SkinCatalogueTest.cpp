// The skins by number: their order, their index, and a skin file that would cost below 0.

#include "game/progress/SkinCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "tests/game/progress/SaveFileDecoder.h"
#include "tests/game/progress/SaveFixture.h"

namespace {

namespace fs = std::filesystem;

// Order goes by value, not text: 9 before 10, and 099 between 10 and 100. Names with equal
// numbers, such as 01 and 1, still need a fixed order, and a name without a number comes last.
TEST(SkinOrderTest, SkinsAreOrderedByTheirNumber) {
  std::vector<std::string> names{"100.skin", "10.skin", "9.skin", "Sky.skin", "01.skin", "229.skin", "00.skin", "099.skin", "1.skin"};
  std::sort(names.begin(), names.end(), Player::SkinNameBefore);
  EXPECT_EQ(names, (std::vector<std::string>{"00.skin", "01.skin", "1.skin", "9.skin", "10.skin", "099.skin", "100.skin",
                                             "229.skin", "Sky.skin"}));
}

// A copy of the save fixture's assets whose skin folder a test changes.
class SkinCatalogueTest : public savetest::SaveTest {
 protected:
  // The base goes first because it sets dataDir, from which the copy's name is made.
  void SetUp() override {
    savetest::SaveTest::SetUp();
    assets = dataDir.string() + "-assets";
    fs::remove_all(assets);
    fs::copy(savetest::FixturePath("assets"), assets, fs::copy_options::recursive);
  }
  // The base destroys the engine before the assets it was started on are removed.
  void TearDown() override {
    savetest::SaveTest::TearDown();
    fs::remove_all(assets);
  }
  fs::path Skins() const { return assets / "resources" / "PlayerSkins"; }
  // Must follow a change to the skin folder. The loader is registered again because it belongs to
  // the engine just replaced.
  void Restart() {
    engine.reset();
    engine::EngineOptions o;
    o.assets = assets;
    o.dataDir = dataDir;
    engine = std::make_unique<engine::Engine>(o);
    Player::RegisterPlayerSkinLoader(*engine);
  }
  fs::path assets;
};

TEST_F(SkinCatalogueTest, AnIndexIsAPositionInNumberOrder) {
  // Added out of order on purpose; sorted as text, 100 would come before 99.
  for (const char* name : {"99.skin", "100.skin", "10.skin"}) fs::copy_file(Skins() / "01.skin", Skins() / name);
  Restart();
  EXPECT_EQ(Player::SkinAssetPaths(),
            (std::vector<std::string>{"resources/PlayerSkins/00.skin", "resources/PlayerSkins/01.skin", "resources/PlayerSkins/02.skin",
                                      "resources/PlayerSkins/10.skin", "resources/PlayerSkins/99.skin",
                                      "resources/PlayerSkins/100.skin"}));
  EXPECT_EQ(Player::SkinCount(), 6u);
  // Six skins have indexes 0 to 5, so 6 is the first one past the end and gives null.
  EXPECT_EQ(Player::LoadSkin(6), nullptr);
}

TEST_F(SkinCatalogueTest, ACostBelowZeroIsRefusedNamingTheFileAndField) {
  savetest::WriteFile(Skins() / "01.skin", R"({ "Name": "Skin 01", "Cost": -1 })");
  Restart();
  try {
    // Index 1 is 01.skin, the file just made invalid.
    Player::LoadSkin(1);
    FAIL() << "a skin that costs -1 loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.file(), "resources/PlayerSkins/01.skin");
    EXPECT_EQ(e.field(), "Cost");
  }
}

}  // namespace
