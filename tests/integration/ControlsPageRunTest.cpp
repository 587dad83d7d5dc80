// The settings window's Controls and Accessibility page and its bindings page, played with the
// keyboard: the page button and back, a slider moved by the arrows and stored, a key rebound
// through the prompt, a refused key, and the back key that closes the prompt first.

#include <gtest/gtest.h>

#include "MenuRunFixture.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/UiModule.h"
#include "game/level/ControlSettings.h"
#include "game/menu/GUIBindings.h"
#include "game/menu/GUIControls.h"
#include "game/menu/SettingsPages.h"

using namespace menutest;

namespace {

// Drives the settings window with scripted key events, then checks that what the widgets show
// agrees with the stored preferences and with the live control settings or input bindings. The
// page components all sit on the one "Settings" object and are looked up again at each use, so a
// test has to start the menu before it calls them. Page 0 is the general page, 1 the controls and
// 2 the bindings, and going back steps down through them before the window itself closes.
class ControlsPageTest : public MenuRunTest {
 protected:
  static engine::Selectable* Focused() { return engine::UiModule::Current()->navigation().focused(); }
  static GUI::Menu::SettingsPages& Pages() {
    return *Find("Settings")->GetComponent<GUI::Menu::SettingsPages>();
  }
  static GUI::Menu::GUIControls& Controls() { return *Find("Settings")->GetComponent<GUI::Menu::GUIControls>(); }
  static GUI::Menu::GUIBindings& Bindings() { return *Find("Settings")->GetComponent<GUI::Menu::GUIBindings>(); }
};

}  // namespace

TEST_F(ControlsPageTest, ThePageButtonLeadsToTheControlsAndBackLeadsHome) {
  StartMenu();
  Open("ButtonSettings");
  Key(engine::KeyCode::Tab);  // the first key shows the focus
  // Shift has to be held while Tab is pressed, so its down and up events are sent separately
  // around it. One step backwards from the first focus then wraps round to the last element.
  engine::ScriptedEvent shift;
  shift.kind = engine::ScriptedEvent::Kind::KeyDown;
  shift.key = engine::KeyCode::LeftShift;
  Send(shift);
  Key(engine::KeyCode::Tab);
  // Without this release the later Tab would also step backwards and miss the slider.
  shift.kind = engine::ScriptedEvent::Kind::KeyUp;
  Send(shift);
  ASSERT_EQ(Focused(), Pages().Toggle.Get()) << "the page button closes the Tab order";
  Key(engine::KeyCode::Return);
  EXPECT_EQ(Pages().current(), 1u);
  EXPECT_FALSE(Pages().Pages[0].Root->activeInHierarchy());
  EXPECT_TRUE(Pages().Pages[1].Root->activeInHierarchy());
  EXPECT_EQ(TextOf(Pages().ToggleText), "General");
  EXPECT_EQ(Focused(), Pages().Toggle.Get()) << "the same key goes on to the next page";

  // The toggle is last in the order, so one step forward wraps to the first control of the page
  // now shown.
  Key(engine::KeyCode::Tab);
  ASSERT_EQ(Focused(), Controls().Sensitivity.Slider.Get());
  Key(engine::KeyCode::RightArrow);
  EXPECT_EQ(TextOf(Controls().Sensitivity.Text), "Sensitivity (105%)");
  EXPECT_EQ(engine::Preferences::GetInt("Sensitivity"), 105);
  EXPECT_EQ(Player::ControlSettings::Current().Sensitivity, 105) << "applied at once";

  Back();
  EXPECT_EQ(Pages().current(), 0u) << "back goes a page back first";
  EXPECT_TRUE(Shown(Menu().Settings));
  // The window needs this long to slide, so a check that it has gone is made only after the wait.
  Seconds(kSlide);
  Back();
  Seconds(kSlide);
  EXPECT_FALSE(Shown(Menu().Settings));
}

TEST_F(ControlsPageTest, AKeyIsReboundThroughThePromptAndATakenOneIsRefusedByName) {
  StartMenu();
  Open("ButtonSettings");
  Press("PageToggle");
  Press("KeyBindings");
  Frames(2);
  EXPECT_EQ(Pages().current(), 2u);
  // Row 2 belongs to Roll forward. Only the part before the slash is rebound below; "Up" stays
  // beside the new key.
  EXPECT_EQ(TextOf(Bindings().Rows[2].KeyText), "W / Up");

  Press("KeyRollForward");
  ASSERT_TRUE(Bindings().prompting());
  EXPECT_NE(Bindings().PromptText->text.find("Now: W"), std::string::npos) << Bindings().PromptText->text;
  Key(engine::KeyCode::A);
  EXPECT_TRUE(Bindings().prompting()) << "A belongs to Roll left";
  EXPECT_EQ(Bindings().NoteText->text, "Taken by Roll left");
  Key(engine::KeyCode::Return);  // taken by Press: the prompt answers, the page behind does nothing
  EXPECT_EQ(Bindings().NoteText->text, "Taken by Press");
  Key(engine::KeyCode::I);
  EXPECT_FALSE(Bindings().prompting());
  EXPECT_EQ(TextOf(Bindings().Rows[2].KeyText), "I / Up");
  EXPECT_EQ(engine::Preferences::GetString("Bind.Key.RollForward"), "I");

  Press("KeyRestart");
  ASSERT_TRUE(Bindings().prompting());
  Back();
  EXPECT_FALSE(Bindings().prompting()) << "back closes the prompt";
  EXPECT_EQ(Pages().current(), 2u) << "and only the prompt";
  EXPECT_EQ(engine::Input::bindings()[static_cast<std::size_t>(engine::InputAction::Restart)].key, engine::KeyCode::R);

  Press("RestoreDefaults");
  EXPECT_EQ(engine::Input::bindings(), engine::DefaultInputBindings());
  EXPECT_FALSE(engine::Preferences::HasKey("Bind.Key.RollForward"));
  Back();
  EXPECT_EQ(Pages().current(), 1u) << "from the bindings back to the controls";
}
