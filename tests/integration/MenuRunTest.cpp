// The menu scene as the executable runs it: the windows a player reaches by buttons and the
// back key, the level select, the shop, the settings, deleting the save, and the round trips
// from the menu into the levels and back.

#include "MenuRunFixture.h"
#include "engine/core/FileWrite.h"

using namespace menutest;

// The menu has to create save.dat itself when it finds none. The zero points are checked in the
// decoded file and again on the main window's label, so the file and the screen must agree.
TEST_F(MenuRunTest, AMenuStartedWithNoSaveLeavesAReadableSave) {
  StartMenu();
  ASSERT_TRUE(std::filesystem::exists(data / "save.dat"));
  const auto save = Save();
  EXPECT_EQ(save.record.at("Points"), 0);
  EXPECT_TRUE(save.record.at("LevelDataArray").at(1).at("Unlocked").get<bool>());
  EXPECT_EQ(TextOf(Menu().Main.TextPoints), "0");
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Main);
}

// The record is written before the menu starts, with level 1 locked, and the press must end in a
// refusal: overlay, low tone, no cover, and the same scene and window as before.
TEST_F(MenuRunTest, ALockedLevelRefusesWithItsOverlayAndTheRefusalSound) {
  WriteSave(Record(0, false));
  StartMenu();
  Open("ButtonLevelSelect");
  ASSERT_EQ(Menu().CurrentActiveWindow, Window::LevelSelect);
  engine::GameObject* level = Find("Level 1");
  ASSERT_NE(level, nullptr);
  engine::Transform* overlay = level->transform().GetChild(1);
  // The overlay is hidden by hand, so finding it active after the press can only come from the
  // refusal. Clearing the clip does the same for the sound.
  overlay->gameObject().SetActive(false);
  ClearSound();

  Press("Level 1");
  // Half a second is 30 frames, time enough for a wrongly started load to show its cover.
  Seconds(0.5);
  EXPECT_TRUE(overlay->gameObject().activeSelf());
  EXPECT_EQ(LastSound(), "sounds/ui_refuse.wav");
  EXPECT_FALSE(CoverShown());
  EXPECT_TRUE(SceneIs(0));
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::LevelSelect);
}

// The whole way a player takes, by scripted presses only: the level select, the first
// level, played to its flag.
TEST_F(MenuRunTest, AnUnlockedLevelLoadsFromTheLevelSelectAndIsPlayed) {
  app::Options o = Options();
  o.autopilot = true;
  // 7200 frames are two minutes at the 60 frames a second the fixture counts with, shared by the
  // menu and the level.
  o.frames = 7200;
  o.report = data / "report.json";
  // The second press comes one second after the first, as long as kSlide, so the level select has
  // finished sliding in.
  o.inputScript = Script(R"([{"at": 1.0, "press": "ButtonLevelSelect"}, {"at": 2.0, "press": "Level 1"}])");
  Start(o);
  ASSERT_EQ(Play(), 0);
  const auto report = Report();
  EXPECT_EQ(report["scene"], 1);
  EXPECT_EQ(report["result"], "won");
  // Entry 0 of the array is the menu's, so level 1 is found at index 1. Points above zero there
  // show that the win reached the save, not only the report.
  EXPECT_TRUE(Save().record.at("LevelDataArray").at(1).at("Points").get<int>() > 0);
}

// Follows one purchase through all that depends on it: 100 points less 50 leave 50 on both labels
// and in the save, skin 1 becomes owned and worn, and the ball of the next level wears its
// material.
TEST_F(MenuRunTest, BuyingASkinLowersBothPointLabelsSavesAndDressesTheNextBall) {
  WriteSave(Record(100, true));
  StartMenu();
  EXPECT_EQ(TextOf(Menu().Main.TextPoints), "100");
  Open("ButtonShop");
  EXPECT_EQ(TextOf(Menu().Shop.TextPoints), "100");

  Press("ShopItem-Sunny");  // 50 points
  Seconds(0.3);
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(GUI::Menu::ConfirmationDialog::Instance->DialogText->text, "Purchase Sunny for 50 points?");
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::ConfirmationDialog);
  Press("Purchase");
  Seconds(0.3);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Shop);
  EXPECT_EQ(TextOf(Menu().Shop.TextPoints), "50");
  EXPECT_EQ(TextOf(Menu().Main.TextPoints), "50");
  EXPECT_EQ(LastSound(), "sounds/purchase.wav");
  const auto saved = Save().record;
  EXPECT_EQ(saved.at("Points"), 50);
  EXPECT_EQ(saved.at("CurrentActiveSkin"), 1);
  EXPECT_TRUE(saved.at("SkinUnlockedArray").at(1).get<bool>());

  // The level select button belongs to the main window, so the shop is left first and its slide
  // allowed to end.
  Back();
  Seconds(kSlide);
  Open("ButtonLevelSelect");
  Press("Level 1");
  // The load runs on a worker thread in real time, so the test waits for a player in scene 1 and
  // not for a fixed number of frames.
  ASSERT_TRUE(Until([] { return Player::PlayerController::Instance && SceneIs(1); }));
  const auto sunny = run->engine().resources().LoadResource<Player::PlayerSkin>("PlayerSkins/01");
  const auto& materials = Player::PlayerController::Instance->gameObject().GetComponentInChildren<engine::Renderer>()->sharedMaterials();
  ASSERT_FALSE(materials.empty());
  // The skin's material is expected as the last of the renderer's materials; the check above keeps
  // back() from being called on an empty list.
  EXPECT_EQ(materials.back(), sunny->Material);
}

// A purchase the save cannot keep changes nothing and says so in the dialog.
TEST_F(MenuRunTest, APurchaseThatCannotBeSavedSaysSoAndChangesNothing) {
  WriteSave(Record(100, true));
  StartMenu();
  Open("ButtonShop");
  // Read after the menu has started, so anything the start itself writes is already part of the
  // comparison.
  const std::string before = savetest::ReadFile(data / "save.dat");
  Press("ShopItem-Sunny");
  Seconds(0.3);
  // Only the rename step of a write fails; the other steps go through. The save happens within the
  // one frame that Press runs, so the fault is needed no longer than that. No assertion stands
  // between setting and clearing it, so a failing check cannot leave it on for later tests.
  engine::SetWriteFaultForTesting([](engine::WriteStep step, int) { return step == engine::WriteStep::Rename; });
  Press("Purchase");
  engine::SetWriteFaultForTesting({});
  Seconds(0.3);
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(GUI::Menu::ConfirmationDialog::Instance->DialogText->text, "Progress could not be saved");
  EXPECT_EQ(LastSound(), "sounds/ui_refuse.wav");
  EXPECT_EQ(TextOf(Menu().Shop.TextPoints), "100");
  EXPECT_EQ(savetest::ReadFile(data / "save.dat"), before);
  // The failure text stays in the open dialog until the player confirms it, and only then does the
  // shop own the back key again.
  Press("OK");
  Seconds(0.3);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Shop);
}

// The skin costs 120 and the save holds 100, so the press must be refused without a dialog, and
// the save must stay the same byte for byte.
TEST_F(MenuRunTest, ATooExpensiveSkinPulsesThePointsAndChangesNothing) {
  WriteSave(Record(100, true));
  StartMenu();
  Open("ButtonShop");
  const std::string before = savetest::ReadFile(data / "save.dat");
  ClearSound();

  Press("ShopItem-Rose");  // 120 points
  // Press runs a single frame, so this reads the scale while the pulse is under way. Half a second
  // later it must be exactly 1 again, or repeated refusals could leave the panel at a wrong size.
  const float scale = Menu().Shop.PanelPoints->localScale().x;
  EXPECT_NE(scale, 1.0f) << "the points panel pulses";
  EXPECT_EQ(LastSound(), "sounds/ui_refuse.wav");
  Seconds(0.5);
  EXPECT_EQ(Menu().Shop.PanelPoints->localScale().x, 1.0f);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Shop);
  EXPECT_EQ(TextOf(Menu().Shop.TextPoints), "100");
  EXPECT_EQ(savetest::ReadFile(data / "save.dat"), before);
}

// Clicks on the sliders where a player would touch them: the labels, the running renderer
// and audio, and the preference file with every key.
TEST_F(MenuRunTest, TheSettingsSlidersApplyShowAndStoreTheirValues) {
  StartMenu(1280, 720);
  Open("ButtonSettings");
  const auto& s = Settings();
  // Gives the screen point at a fraction of a slider's track. The handle's parent is the area the
  // handle moves in, so its world rectangle is used: at x 100 and 200 wide, a fraction of 0.25
  // gives x 150, at half the height.
  const auto area = [](const GUI::Menu::GUISettings::SettingPrefab& widget, float fraction) {
    const engine::RectTransform* handle = widget.Slider->handleRect.Get();
    const engine::Rect r = handle->transform().parent()->gameObject().GetComponent<engine::RectTransform>()->GetWorldRect();
    return engine::Vec2(r.x + fraction * r.width, r.y + r.height / 2);
  };

  // The label cuts the percentage off and does not round it: 55.55 must read 55%, not 56%. The
  // tolerance on the volume allows for a click landing on a whole pixel.
  Click(area(s.Audio.Volume, 0.5555f));
  Frames(2);
  EXPECT_EQ(s.Audio.Volume.Text->text, "Volume 55%");
  EXPECT_NEAR(engine::AudioListener::volume(), 0.555f, 0.003f);

  // A click at the far left gives 10%, not 0, so the slider's lowest value is 0.1. The scale must
  // reach every quality preset, not just the active one.
  Click(area(s.Graphics.RenderScale, 0.001f));
  Frames(2);
  EXPECT_EQ(s.Graphics.RenderScale.Text->text, "Render Scale (10%)");
  for (int i = 0; i < engine::QualitySettings::count(); ++i)
    EXPECT_NEAR(engine::QualitySettings::preset(i).renderScale, 0.1f, 0.002f) << "preset " << i;

  // Fractions of 0.001 and 0.99 stay just inside the track, so the clicks still hit the slider
  // while choosing its first or last value.
  Click(area(s.Audio.Music, 0.001f));
  Click(area(s.Graphics.QualityPreset, 0.99f));
  for (const auto* widget : {&s.Graphics.PPCA, &s.Graphics.PPDOF, &s.Graphics.PPMB, &s.Graphics.PPVignette})
    Click(area(*widget, 0.99f));
  // Checked before the click, so that the text "Disabled" afterwards proves a change and not a
  // default.
  EXPECT_EQ(s.Play.Ghost.Text->text, "Best Run Ghost (Enabled)");  // on until switched off
  Click(area(s.Play.Ghost, 0.001f));
  Frames(2);
  EXPECT_EQ(s.Play.Ghost.Text->text, "Best Run Ghost (Disabled)");
  EXPECT_EQ(s.Audio.Music.Text->text, "Music Off");
  const int top = engine::QualitySettings::count() - 1;
  EXPECT_EQ(s.Graphics.QualityPreset.Text->text, "Preset (" + engine::QualitySettings::names().back() + ")");
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), top);
  EXPECT_EQ(s.Graphics.PPCA.Text->text, "Color Adjustment (Enabled)");
  EXPECT_EQ(s.Graphics.PPVignette.Text->text, "Vignette (Enabled)");

  // The file is read while the menu is still running, so the choices must have been stored when
  // they were made, not at exit.
  std::ifstream in(data / "prefs.json");
  const auto prefs = engine::OrderedJson::parse(in);
  for (const char* key : {"Volume", "Music", "Preset", "RenderScale", "ColorAdjustment", "DepthOfField", "MotionBlur", "Vignette"})
    EXPECT_TRUE(prefs.contains(key)) << key << " in " << prefs.dump();
  EXPECT_EQ(prefs.at("Preset"), top);
  EXPECT_EQ(prefs.at("MotionBlur"), 1);
  EXPECT_EQ(prefs.at("Ghost"), 0);
}

TEST_F(MenuRunTest, DeletingTheSaveReloadsTheMenuOnAFreshSave) {
  // The extra fields put an advert count of 5 into the save, so the zero expected at the end is a
  // real reset.
  WriteSave(Record(300, true, ", \"CurrentActiveSkin\": 0, \"AdCount\": 5"));
  StartMenu();
  EXPECT_EQ(TextOf(Menu().Main.TextPoints), "300");
  Open("ButtonSettings");
  Press("DeleteSaveButton");
  Seconds(0.3);
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(GUI::Menu::ConfirmationDialog::Instance->DialogText->text, "Delete Save?\nThis action cannot be undone");

  // Cancelling keeps everything.
  Press("Cancel");
  Seconds(0.3);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Settings);
  EXPECT_EQ(Save().record.at("Points"), 300);

  Press("DeleteSaveButton");
  Seconds(0.3);
  // The old menu is remembered because the reload ends in the same scene, 0. Without comparing
  // instances, the wait below could succeed at once on the menu that is about to go.
  const engine::Ref<MenuSystem> before = MenuSystem::Instance;
  Press("Delete");
  // Read in the frame of the press, while the old settings window still exists; the reload brings
  // a new one.
  EXPECT_EQ(Settings().Save.DeleteSaveButton->gameObject().GetComponentInChildren<engine::Text>()->text, "Save deleted");
  EXPECT_FALSE(Settings().Save.DeleteSaveButton->interactable);
  ASSERT_TRUE(Until([&] { return MenuSystem::Instance && MenuSystem::Instance.Get() != before.Get() && !CoverShown(); }));
  Seconds(1.0);
  EXPECT_TRUE(SceneIs(0));
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Main);
  EXPECT_EQ(TextOf(Menu().Main.TextPoints), "0");
  EXPECT_EQ(Save().record.at("Points"), 0);
  // The counter is static and does not go away with the scene, so deleting the save has to reset
  // it as well as the file.
  EXPECT_EQ(System::ServiceContainer::AdCount, 0);
}

// The back key table: every window goes back to the main menu, the main menu asks "Exit?",
// and the dialog closes back to the window it was opened over; each time sound 3 plays.
TEST_F(MenuRunTest, EscapeFollowsTheBackKeyTableFromEveryWindow) {
  StartMenu();
  for (const auto& [button, window] : {std::pair{"ButtonLevelSelect", Window::LevelSelect}, std::pair{"ButtonSettings", Window::Settings},
                                        std::pair{"ButtonShop", Window::Shop}, std::pair{"ButtonInfo", Window::Info}}) {
    // Open waits for the slides to end, so each back key meets a window at rest.
    Open(button);
    ASSERT_EQ(Menu().CurrentActiveWindow, window) << button;
    ClearSound();
    Back();
    // The active window changes in the frame of the key press, while the main window is only
    // checked for being shown after its slide.
    EXPECT_EQ(Menu().CurrentActiveWindow, Window::Main) << button;
    EXPECT_EQ(Menu().LastActiveWindow, window) << button;
    EXPECT_EQ(LastSound(), "sounds/ui_back.wav") << button;
    Seconds(kSlide);
    EXPECT_TRUE(Shown(Menu().Main)) << button;
  }

  Back();
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::ConfirmationDialog);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(GUI::Menu::ConfirmationDialog::Instance->DialogText->text, "Exit?");
  ClearSound();
  Back();
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Main);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(LastSound(), "sounds/ui_back.wav");

  Open("ButtonSettings");
  Press("DeleteSaveButton");
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::ConfirmationDialog);
  // The dialog was opened over the settings, so the back key must return there and not to the main
  // window as above.
  Back();
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Settings);
  EXPECT_TRUE(Shown(Menu().Settings));
}

// Each pair is an input script and the window the report must name. Every script gets a run of its
// own; 120 frames are two seconds, which leaves about one second after the scripted input at 1.0.
TEST_F(MenuRunTest, TheReportNamesTheMenuWindowThatOwnsTheBackKey) {
  for (const auto& [script, window] :
       {std::pair{"[]", "Main"}, std::pair{R"([{"at": 1.0, "press": "ButtonShop"}])", "Shop"},
        std::pair{R"([{"at": 1.0, "press": "ButtonInfo"}])", "Info"},
        std::pair{R"([{"at": 1.0, "key": "Escape"}])", "ConfirmationDialog"}}) {
    app::Options o = Options();
    o.frames = 120;
    o.report = data / "report.json";
    o.inputScript = Script(script);
    Start(o);
    ASSERT_EQ(Play(), 0);
    EXPECT_EQ(Report()["window"], window) << script;
  }
}

// Menu, a level won, back to the menu by its exit, and the level select again, five times
// in one run: the menu works every time it comes back.
TEST_F(MenuRunTest, FiveRoundTripsFromTheMenuIntoALevelAndBack) {
  StartMenu();
  // Build index 0 is the menu, so it is not counted as a level.
  const int levels = run->engine().scenes().sceneCountInBuildSettings() - 1;
  for (int trip = 0; trip < 5; ++trip) {
    // The trips go round the levels from index 1: with three levels they would visit 1, 2, 3, 1,
    // 2. The test unlocks nothing itself, so a level still locked in the save would refuse the
    // press and fail the wait below.
    const std::string level = System::SceneSystem::LoadSceneData(trip % levels + 1).DisplayName();
    SCOPED_TRACE("trip " + std::to_string(trip) + " to " + level);
    ASSERT_TRUE(Until([] { return MenuSystem::Instance && SceneIs(0) && !CoverShown(); }));
    Seconds(1.0);
    Open("ButtonLevelSelect");
    ASSERT_EQ(Menu().CurrentActiveWindow, Window::LevelSelect);
    // The controller of an earlier trip is kept for comparison, so the wait ends only with the new
    // level's player and after the cover has gone.
    const engine::Ref<Player::PlayerController> old = Player::PlayerController::Instance;
    Press(level);
    ASSERT_TRUE(Until([&] { return Player::PlayerController::Instance && Player::PlayerController::Instance.Get() != old.Get() && !CoverShown(); }));
    // The win is raised directly, without playing the level, since the way there and back is what
    // counts here.
    Player::PlayerController::Instance->OnWin.Invoke();
    Seconds(0.5);
    Press("ButtonExit");  // the win window's exit, then the confirmation's
    Seconds(0.2);
    Press("ButtonExit");
  }
  ASSERT_TRUE(Until([] { return MenuSystem::Instance && SceneIs(0) && !CoverShown(); }));
  EXPECT_GE(Save().record.at("AdCount").get<int>(), 5);
}

// The advert counter lives in the save: each run starts with it at 0 and the menu
// restores it, so three runs that each win once count 1, 2, 3.
TEST_F(MenuRunTest, TheAdvertCounterCarriesAcrossSeparateRuns) {
  // All three runs use the same data folder, so the save is the only thing that carries the count
  // from one to the next.
  for (int runNumber = 1; runNumber <= 3; ++runNumber) {
    app::Options o = Options();
    o.level = 1;
    o.frames = 100000;
    Start(o);
    ASSERT_TRUE(Until([] { return Player::PlayerController::Instance && !CoverShown(); })) << "run " << runNumber;
    Player::PlayerController::Instance->OnWin.Invoke();
    Frames(2);
    // The run is finished before the save is read, so the count is what a separate later run would
    // find.
    run->Finish();
    EXPECT_EQ(Save().record.at("AdCount"), runNumber);
  }
}
