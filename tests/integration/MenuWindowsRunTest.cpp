// The menu's windows on the real scene: the dialog's buttons, slides cut short by a new
// request, the press feedback, and slides while the game's time stands still.

#include "MenuRunFixture.h"

#include "engine/core/Application.h"
#include "engine/core/TextFile.h"
#include "engine/core/Transform.h"
#include "engine/platform/UrlOpener.h"
#include "game/menu/MenuPalette.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

using namespace menutest;
using GUI::Menu::ConfirmationDialog;
using GUI::Menu::ConfirmSelectButton;

namespace {

// Drives the menu through simulated presses, back requests and stepped frames, and checks window
// positions, scales and visibility between the steps. Stopping a few frames after a press catches
// a slide midway, while stepping kSlide seconds lets it finish, so the order of press, step and
// check is what each test is about. The helpers here reach the dialog through its static Instance,
// so they need a started menu.
engine::Transform& Container() { return *ConfirmationDialog::Instance->Container; }

// Expects a caption somewhere under the button, as the found component is dereferenced directly.
engine::Text& CaptionOf(engine::Transform& button) { return *button.gameObject().GetComponentInChildren<engine::Text>(); }

}  // namespace

TEST_F(MenuRunTest, TheDialogMakesItsButtonsAnewEachTimeItOpens) {
  StartMenu();
  const engine::Color red{1, 0, 0, 1};
  int clicked = 0;
  // One button leaves out the caption colour and the other passes red, so a single dialog covers
  // both the default and the override. The first action captures clicked by reference, so the
  // counter has to outlive that button.
  ConfirmationDialog::Instance->ShowDialog(
      "First?", {ConfirmSelectButton([&] { ++clicked; }, GUI::Menu::Palette::CONFIRM, "Plain"),
                 ConfirmSelectButton([] {}, GUI::Menu::Palette::CANCEL, "Red", red)});
  // Fatal on a wrong count, because children 0 and 1 are dereferenced below.
  ASSERT_EQ(Container().childCount(), 2);
  engine::Transform& plain = *Container().GetChild(0);
  EXPECT_EQ(plain.gameObject().name(), "Plain");
  EXPECT_EQ(CaptionOf(plain).text, "Plain");
  EXPECT_EQ(CaptionOf(plain).color, engine::Color::FromBytes(0x1B, 0x33, 0x50)) << "the template's caption colour stays";
  EXPECT_EQ(plain.gameObject().GetComponent<engine::Image>()->color, GUI::Menu::Palette::CONFIRM);
  EXPECT_EQ(CaptionOf(*Container().GetChild(1)).color, red);
  Press("Plain");
  EXPECT_EQ(clicked, 1);
  EXPECT_TRUE(DialogShown()) << "a dialog button's action does not close the dialog";

  ConfirmationDialog::Instance->HideDialog();
  // Shown again with no frame since the hide; after one frame the count must be 1, not the 3 that
  // two leftover buttons and the new one would give.
  ConfirmationDialog::Instance->ShowDialog("Second?", {ConfirmSelectButton([] {}, GUI::Menu::Palette::CANCEL, "Only")});
  Frames(1);
  ASSERT_EQ(Container().childCount(), 1);
  EXPECT_EQ(Container().GetChild(0)->gameObject().name(), "Only");
  ConfirmationDialog::Instance->HideDialog();
  Frames(1);
  EXPECT_EQ(Container().childCount(), 0);
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Main);
}

TEST_F(MenuRunTest, ARequestDuringTheEntranceSnapsTheMainWindowHomeFirst) {
  app::Options o = Options();
  // Started by hand rather than with StartMenu, so that the three frames below still fall within
  // the entrance.
  o.frames = 100000;
  Start(o);
  Frames(3);
  engine::Transform& main = Menu().Main.Base->transform();
  ASSERT_LT(main.localPosition().y, 0.0f) << "the entrance bounces up from below";
  Press("ButtonSettings");
  // The entrance moves along y and the leaving slide along x, so y at exactly 0 with x above 0
  // shows that the first was ended, not blended into the second.
  EXPECT_EQ(main.localPosition().y, 0.0f);
  EXPECT_GT(main.localPosition().x, 0.0f) << "the main window leaves to the right";
  EXPECT_LT(Menu().Settings.Base->transform().localPosition().x, 0.0f) << "the settings come from the left";
}

TEST_F(MenuRunTest, TheBackKeyDuringASlideEndsItAndSlidesBack) {
  StartMenu();
  Press("ButtonLevelSelect");
  Frames(3);
  Back();
  // The active window changes with the request itself, while both windows are still on their way.
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Main);
  EXPECT_TRUE(Shown(Menu().LevelSelect)) << "both windows show while they slide";
  EXPECT_TRUE(Shown(Menu().Main));
  EXPECT_GT(Menu().LevelSelect.Base->transform().localPosition().y, 0.0f) << "the level select leaves upwards";
  Seconds(kSlide);
  EXPECT_FALSE(Shown(Menu().LevelSelect));
  EXPECT_EQ(Menu().Main.Base->transform().localPosition(), engine::Vec3(0));
}

// Authored buttons and those the windows make (a level button) pulse when pressed; the
// shop's panels ("Shop…") do not.
TEST_F(MenuRunTest, ShopPanelsGetNoPressAnimationOtherButtonsDo) {
  WriteSave(Record(0, false));
  StartMenu();
  engine::Transform& shopButton = Menu().Main.ButtonShop->transform();
  Press("ButtonShop");
  // Read straight after the press, while the pulse is under way; a slide's length later the scale
  // must be back at exactly 1.
  EXPECT_NE(shopButton.localScale().x, 1.0f);
  Seconds(kSlide);
  EXPECT_EQ(shopButton.localScale().x, 1.0f);

  engine::Transform& panel = engine::FindGameObject("ShopItem-Sunny")->transform();
  Press("ShopItem-Sunny");
  EXPECT_EQ(panel.localScale().x, 1.0f);
  Back();
  Seconds(kSlide);

  Open("ButtonLevelSelect");
  engine::Transform& level = engine::FindGameObject("Level 1")->transform();
  Press("Level 1");
  EXPECT_NE(level.localScale().x, 1.0f);
}

TEST_F(MenuRunTest, SlidesRunWhileTheGameTimeStandsStill) {
  StartMenu();
  // At scale 0 a slide counting game time would never advance, and the main window would stay
  // shown.
  engine::Time::SetTimeScale(0);
  Open("ButtonSettings");
  EXPECT_TRUE(Shown(Menu().Settings));
  EXPECT_FALSE(Shown(Menu().Main));
  EXPECT_EQ(Menu().Settings.Base->transform().localPosition(), engine::Vec3(0));
  // The scale is set through a static call and could outlast this test, so it is put back; the
  // EXPECT checks above do not return early on failure.
  engine::Time::SetTimeScale(1);
}

TEST_F(MenuRunTest, TheInfoShowsTheVersionAndTheReadmeAndPrivacyOpensTheShippedPage) {
  StartMenu();
  const std::string readme = *engine::ReadTextFile(engine::Application::streamingAssetsPath() / "README").text;
  EXPECT_EQ(Menu().Info.InfoText->text, "Ferrolune V" + engine::Application::version() + "\n" + readme);

  Press("ButtonPrivacy");
  const std::string& opened = engine::UrlOpener::lastOpened();
  EXPECT_TRUE(opened.starts_with("file://")) << opened;
  EXPECT_TRUE(opened.ends_with("/StreamingAssets/Privacy.html")) << opened;
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Main);
}

// The ball in each skin is drawn into its panel once the menu's first frame is shown, before
// the shop is opened: the menu holds the shop's pictures from its start.
TEST_F(MenuRunTest, ShopPreviewsAreDrawnOnceTheMenuIsShown) {
  app::Options o = Options();
  o.noRender = false;  // drawn offscreen
  o.frames = 100000;
  Start(o);
  const auto previews = [this] {
    return Menu().Shop.ScrollViewContent->gameObject().GetComponentsInChildren<engine::RawImage>(true);
  };
  // With no previews the loops below would check nothing and still pass.
  ASSERT_FALSE(previews().empty());
  Seconds(1.0);
  EXPECT_EQ(Menu().CurrentActiveWindow, Window::Main);
  const auto drawn = [&] {
    for (engine::RawImage* image : previews()) {
      // A fatal failure here leaves only the lambda; the test itself goes on.
      ASSERT_NE(image->texture, nullptr);
      const engine::Texture& picture = *image->texture;
      EXPECT_GT(picture.GetPixel(picture.width() / 2, picture.height() / 2).a, 0.5f) << "no ball in the middle";
    }
  };
  drawn();
  // The addresses serve only to compare identity: opening the shop must keep the same textures, in
  // the same order.
  std::vector<const engine::Texture*> made;
  for (engine::RawImage* image : previews()) made.push_back(image->texture.get());

  Open("ButtonShop");
  drawn();
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(previews()[i]->texture.get(), made[i]) << "made again";
}
