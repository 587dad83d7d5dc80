// What a player sees and hears of the menu's details, on the real scene: the click of every
// button, the main window's bounce, each window's side, the level cards' and shop panels'
// colours and shapes, the stored music volume, skin changes and their save, the info text's
// failures, the privacy page from a folder with a blank, and the back key right after a level.

#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include "MenuRunFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileUrl.h"
#include "engine/platform/UrlOpener.h"
#include "engine/core/Json.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/EasingFunction.h"
#include "game/foundation/SoundController.h"
#include "game/level/GameManager.h"
#include "game/menu/GUIAccessibility.h"
#include "game/menu/MenuInfo.h"

using namespace menutest;

namespace {

// Level 1 open, these points, skins owned and the one worn.
std::string SkinRecord(int points, const std::string& owned, int worn) {
  return R"({"LevelDataArray": [{"Unlocked": false}, {"Unlocked": true}], "SkinUnlockedArray": )" + owned +
         ", \"Points\": " + std::to_string(points) + ", \"CurrentActiveSkin\": " + std::to_string(worn) + "}";
}

class MenuDetailsTest : public MenuRunTest {
 protected:
  void TearDown() override {
    engine::SetWriteFaultForTesting({});
    MenuRunTest::TearDown();
  }

  // A copy of the game's assets in the data folder (under a name with a blank), for a test
  // that changes one of its files.
  fs::path CopyAssets() {
    const fs::path copy = data / "my games" / "assets";
    fs::create_directories(copy.parent_path());
    fs::copy(FERROLUNE_SOURCE_ASSETS, copy, fs::copy_options::recursive);
    return copy;
  }
  void StartMenuOn(const fs::path& assets) {
    app::Options o = Options();
    o.assets = assets;
    o.frames = 100000;
    Start(o);
    Seconds(1.0);
  }

  // The clip of the latest one-shot of the menu's voice: the click goes over what plays.
  static std::string LastOneShot() {
    const auto& clip = Menu().SoundController->AudioSource->lastOneShot();
    return clip ? clip->name() : std::string();
  }
  static engine::Image& Image(engine::Transform* t) {
    EXPECT_NE(t, nullptr);
    return *t->gameObject().GetComponentInChildren<engine::Image>(true);
  }
};

}  // namespace

// The click is a one-shot over what plays; nothing else of the menu plays one.
TEST_F(MenuDetailsTest, AMenuButtonClicksWithSoundZero) {
  StartMenu();
  ASSERT_EQ(Menu().SoundController->AudioSource->lastOneShot(), nullptr);
  Press("ButtonSettings");
  EXPECT_EQ(LastOneShot(), "sounds/ui_click.wav");
}

// The entrance follows the bounce curve from half the window's height below, not the
// window's own slide curve.
TEST_F(MenuDetailsTest, TheMainWindowBouncesUpFromHalfItsHeightBelow) {
  app::Options o = Options();
  o.frames = 100000;
  Start(o);
  ASSERT_TRUE(Until([] { return static_cast<bool>(MenuSystem::Instance); }));
  engine::Transform& main = Menu().Main.Base->transform();
  const float half = Menu().Main.Base->rect().height / 2;
  const float duration = Menu().Main.Animation.Duration;
  const auto& bounce = Math::EasingFunction::FunctionMap().at(Math::EaseType::BounceOut);
  std::vector<float> eased;
  for (int i = 0; i < static_cast<int>(duration * 60) + 5; ++i) {
    EXPECT_EQ(main.localPosition().x, 0.0f);
    eased.push_back(1 + main.localPosition().y / half);
    run->Frame();
  }
  EXPECT_EQ(main.localPosition(), engine::Vec3(0));
  // The samples lie on the curve at one frame step apart, from some first step on.
  double best = 1e9;
  for (int first = -5; first <= 5; ++first) {
    double worst = 0;
    for (std::size_t i = 0; i < eased.size(); ++i) {
      const float t = std::clamp((static_cast<float>(i) + static_cast<float>(first)) / 60.0f / duration, 0.0f, 1.0f);
      worst = std::max(worst, std::abs(static_cast<double>(eased[i]) - (t >= 1 ? 1.0 : bounce(t))));
    }
    best = std::min(best, worst);
  }
  EXPECT_LT(best, 2e-3) << "not the bounce curve";
  EXPECT_LT(*std::min_element(eased.begin(), eased.end()), 0.2f) << "starts half the height below";
}

// The level select drops in from above, the settings come from the left, the shop from the
// right, the info window from below; each return goes back the same way.
TEST_F(MenuDetailsTest, EachWindowSlidesInFromItsSideAndLeavesTheWayItCame) {
  StartMenu();
  struct Case {
    const char* button;
    GUI::GUIBase* window;
    engine::Vec2 side;
  };
  for (const Case test : {Case{"ButtonLevelSelect", &Menu().LevelSelect, {0, 1}}, Case{"ButtonSettings", &Menu().Settings, {-1, 0}},
                          Case{"ButtonShop", &Menu().Shop, {1, 0}}, Case{"ButtonInfo", &Menu().Info, {0, -1}}}) {
    SCOPED_TRACE(test.button);
    const auto along = [&](const GUI::GUIBase& w) {
      const engine::Vec3 p = w.Base->transform().localPosition();
      return p.x * test.side.x + p.y * test.side.y;
    };
    Press(test.button);
    Frames(3);
    EXPECT_GT(along(*test.window), 0) << "comes in from its side";
    EXPECT_LT(along(Menu().Main), 0) << "the main window leaves the other way";
    Seconds(kSlide);
    Back();
    Frames(3);
    EXPECT_GT(along(*test.window), 0) << "leaves towards the side it came from";
    EXPECT_LT(along(Menu().Main), 0) << "the main window comes back from the other side";
    Seconds(kSlide);
  }
}

TEST_F(MenuDetailsTest, BonusLevelCardsTakeTheBonusColour) {
  StartMenu();
  const auto& select = Menu().LevelSelect;
  ASSERT_NE(select.BonusButtonColor, select.DefaultButtonColor);
  const int levels = run->engine().scenes().sceneCountInBuildSettings() - 1;
  int bonus = 0;
  for (int i = 1; i <= levels; ++i) {
    const System::SceneData scene = System::SceneSystem::LoadSceneData(i);
    const bool isBonus = scene.Name.find("/Bonus/") != std::string::npos;
    bonus += isBonus;
    engine::GameObject* card = Find(scene.DisplayName());
    ASSERT_NE(card, nullptr) << scene.Name;
    EXPECT_EQ(card->GetComponent<engine::Image>()->color, isBonus ? select.BonusButtonColor : select.DefaultButtonColor)
        << scene.Name;
    // And, for eyes that do not tell the two colours apart, the number's badge: a seal, not a disc.
    const engine::Image& badge = Image(card->transform().GetChild(0)->GetChild(0)->GetChild(0));
    EXPECT_EQ(badge.sprite, isBonus ? select.BonusBadge : nullptr) << scene.Name;
  }
  EXPECT_GT(bonus, 0);
  EXPECT_NE(select.BonusBadge, nullptr);
}

// The skin worn shows the active tint, an owned one none, a locked one the locked tint with a
// lock lit and opened when the points reach its cost; a skin without a background colour takes the light
// blue of the menu's panels.
TEST_F(MenuDetailsTest, ShopPanelsShowTheWornOwnedAndLockedSkins) {
  const fs::path assets = CopyAssets();
  const fs::path sunny = assets / "resources/PlayerSkins/01.skin";
  std::string skin = savetest::ReadFile(sunny);
  const auto at = skin.find(", \"BackgroundColor\"");
  ASSERT_NE(at, std::string::npos);
  skin.erase(at, skin.find('}', at) - at);
  savetest::WriteFile(sunny, skin);

  WriteSave(SkinRecord(100, "[true, false, true, false, false, false, false, false]", 2));
  StartMenuOn(assets);
  Open("ButtonShop");
  const auto& shop = Menu().Shop;
  const auto overlay = [](const char* item) { return Find(item)->transform().GetChild(1); };
  const auto lock = [&](const char* item) { return overlay(item)->GetChild(0); };

  EXPECT_TRUE(overlay("ShopItem-Rose")->gameObject().activeSelf()) << "worn";
  EXPECT_EQ(Image(overlay("ShopItem-Rose")).color, shop.ActiveColor);
  EXPECT_FALSE(lock("ShopItem-Rose")->gameObject().activeSelf());
  EXPECT_FALSE(overlay("ShopItem-Classic")->gameObject().activeSelf()) << "owned";
  for (const auto& [item, lit] : {std::pair{"ShopItem-Sunny", true}, std::pair{"ShopItem-Midnight", false}}) {
    EXPECT_TRUE(overlay(item)->gameObject().activeSelf()) << item;
    EXPECT_EQ(overlay(item)->gameObject().GetComponent<engine::Image>()->color, shop.LockedColor) << item;
    EXPECT_TRUE(lock(item)->gameObject().activeSelf()) << item;
    EXPECT_EQ(lock(item)->gameObject().GetComponent<engine::Image>()->color, lit ? shop.ActiveColor : engine::Color::White()) << item;
    // The lock a player's points can open stands open: a shape, besides the tint.
    EXPECT_EQ(lock(item)->gameObject().GetComponent<engine::Image>()->sprite, lit ? shop.OpenLockIcon : shop.LockIcon) << item;
  }
  EXPECT_NE(shop.OpenLockIcon, shop.LockIcon);
  engine::Transform* background = Find("ShopItem-Sunny")->transform().GetChild(0)->GetChild(1);
  EXPECT_EQ(Image(background).color, engine::Color::FromBytes(173, 203, 227, 255));
}

// An owned skin is worn by a click and kept in the save; when the save cannot be written the
// change is refused with the low tone and nothing changes.
TEST_F(MenuDetailsTest, AnOwnedSkinIsSavedWhenWornAndRefusedWhenTheSaveFails) {
  WriteSave(SkinRecord(10, "[true, true, true, false, false, false, false, false]", 0));
  StartMenu();
  Open("ButtonShop");
  Press("ShopItem-Sunny");
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Save().record.at("CurrentActiveSkin"), 1);
  EXPECT_TRUE(Find("ShopItem-Sunny")->transform().GetChild(1)->gameObject().activeSelf()) << "shown as worn";

  const std::string before = savetest::ReadFile(data / "save.dat");
  engine::SetWriteFaultForTesting([](engine::WriteStep step, int) { return step == engine::WriteStep::Open; });
  ClearSound();
  Press("ShopItem-Rose");
  EXPECT_EQ(LastSound(), "sounds/ui_refuse.wav");
  engine::SetWriteFaultForTesting({});
  EXPECT_EQ(savetest::ReadFile(data / "save.dat"), before);
  EXPECT_TRUE(Find("ShopItem-Sunny")->transform().GetChild(1)->gameObject().activeSelf()) << "still worn";
  EXPECT_FALSE(Find("ShopItem-Rose")->transform().GetChild(1)->gameObject().activeSelf());
}

// What the music slider says is what plays, also when the stored value is the slider's own.
TEST_F(MenuDetailsTest, TheStoredMusicVolumeIsWhatPlaysAtStart) {
  for (const float stored : {-1.0f, 0.3f, 1.0f}) {  // -1: nothing stored yet
    SCOPED_TRACE(stored);
    StartMenu();
    if (stored >= 0) {
      Settings().Audio.Music.Slider->SetValue(stored);
      run.reset();
      StartMenu();
    }
    const float expected = stored >= 0 ? stored : 1.0f;
    EXPECT_FLOAT_EQ(System::GameManager::Instance->MusicSource->volume, expected);
    EXPECT_EQ(TextOf(Settings().Audio.Music.Text), "Music " + GUI::Menu::GUISettings::LevelText(expected));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    run.reset();
  }
}

// The info text when its file cannot be shown: the error text alone, in place of the version
// line; a FIFO at the file's place is refused at once, not waited on.
TEST_F(MenuDetailsTest, AnUnreadableReadmeShowsOnlyTheErrorText) {
  const fs::path assets = CopyAssets();
  const fs::path readme = assets / "StreamingAssets" / GUI::Menu::MenuInfo::PATH;
  fs::remove(readme);
  StartMenuOn(assets);
  const std::string path = (engine::Application::streamingAssetsPath() / GUI::Menu::MenuInfo::PATH).string();
  EXPECT_EQ(TextOf(Menu().Info.InfoText), GUI::Menu::MenuInfo::ErrorText(path, "No such file or directory"));
  run.reset();

  ASSERT_EQ(::mkfifo(readme.c_str(), 0600), 0);
  StartMenuOn(assets);
  EXPECT_EQ(TextOf(Menu().Info.InfoText), GUI::Menu::MenuInfo::ErrorText(path, "not a regular file"));
}

// Installed in a folder whose name has a blank, the privacy button still opens the page.
TEST_F(MenuDetailsTest, ThePrivacyPageOpensFromAFolderWithABlank) {
  const fs::path assets = CopyAssets();
  StartMenuOn(assets);
  Press("ButtonPrivacy");
  const std::string& opened = engine::UrlOpener::lastOpened();
  EXPECT_EQ(opened, engine::FileUrl(fs::absolute(assets / "StreamingAssets/Privacy.html")));
  EXPECT_NE(opened.find("/my%20games/assets/"), std::string::npos) << opened;
}

// A level the save has no entry for is refused like a locked one and never loads.
TEST_F(MenuDetailsTest, ALevelBeyondTheSavesArrayRefusesToLoad) {
  WriteSave(Record(0, true));  // entries for the menu and level 1 only
  StartMenu();
  Open("ButtonLevelSelect");
  engine::GameObject* level = Find("Level 3");
  ASSERT_NE(level, nullptr);
  engine::Transform* overlay = level->transform().GetChild(1);
  EXPECT_FALSE(overlay->gameObject().activeSelf());
  ClearSound();
  Press("Level 3");
  Seconds(0.5);
  EXPECT_TRUE(overlay->gameObject().activeSelf());
  EXPECT_EQ(LastSound(), "sounds/ui_refuse.wav");
  EXPECT_FALSE(System::LoadingSystem::Instance->IsLoading());
  EXPECT_TRUE(SceneIs(0));
}

// Back in the menu from a level, the back key acts as soon as the menu runs, also while the
// cover still slides out.
TEST_F(MenuDetailsTest, TheBackKeyActsAsSoonAsTheMenuRunsAfterALevel) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 100000;
  Start(o);
  ASSERT_TRUE(Until([] { return Player::PlayerController::Instance && !System::LoadingSystem::Instance->IsLoading(); }));
  System::LoadingSystem::Instance->LoadScene(0);
  ASSERT_TRUE(Until([] { return MenuSystem::Instance && SceneIs(0) && !System::LoadingSystem::Instance->IsLoading(); }));
  EXPECT_TRUE(CoverShown()) << "the cover is still on its way out";
  ClearSound();
  Back();
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::ConfirmationDialog);
  EXPECT_EQ(LastSound(), "sounds/ui_back.wav");
}

// The Accessibility rows: a stored value the game does not know reads as the default with one
// line naming its key; moving a slider applies and stores the choice at once.
TEST_F(MenuDetailsTest, TheTextSizeAndReducedMotionRowsApplyAndStoreAtOnce) {
  std::ofstream(data / "prefs.json") << R"({"TextSize": 130, "ReducedMotion": "yes"})" << "\n";
  ::testing::internal::CaptureStderr();
  StartMenu();
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (const char* key : {"\"TextSize\"", "\"ReducedMotion\""}) {
    const auto first = said.find(key);
    EXPECT_NE(first, std::string::npos) << key << " in:\n" << said;
    EXPECT_EQ(said.find(key, first + 1), std::string::npos) << "one line for " << key << ":\n" << said;
  }
  auto& rows = *Find("Settings")->GetComponent<GUI::Menu::GUIAccessibility>();
  EXPECT_EQ(TextOf(rows.TextSize.Text), "Text Size (100%)");
  EXPECT_EQ(TextOf(rows.ReducedMotion.Text), "Reduced Motion (Disabled)");
  EXPECT_EQ(engine::Text::sizeScale(), 1.0f);

  const struct {
    float slider;
    int percent;
  } sizes[] = {{2, 150}, {1, 125}, {0, 100}, {2, 150}};
  for (const auto& s : sizes) {
    rows.TextSize.Slider->SetValue(s.slider);
    EXPECT_EQ(TextOf(rows.TextSize.Text), "Text Size (" + std::to_string(s.percent) + "%)");
    EXPECT_FLOAT_EQ(engine::Text::sizeScale(), static_cast<float>(s.percent) / 100) << "applied at once";
    EXPECT_EQ(engine::ReadJsonFile(data / "prefs.json", "prefs").at("TextSize"), s.percent) << "and stored";
  }
  rows.ReducedMotion.Slider->SetValue(1);
  EXPECT_EQ(TextOf(rows.ReducedMotion.Text), "Reduced Motion (Enabled)");
  EXPECT_EQ(engine::ReadJsonFile(data / "prefs.json", "prefs").at("ReducedMotion"), 1);
}
