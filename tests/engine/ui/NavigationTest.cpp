// Windows used from the keyboard and the gamepad: where the focus starts, how keys move it,
// what presses, and which window owns it.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Slider.h"

namespace engine::test {
namespace {

// Drives windows of buttons, sliders and lists through scripted keys, pad buttons and clicks, then
// checks which control has the focus. An event travels as JSON text from Key or Send into a script
// for the input module, and the frame that follows delivers it to the UI. A new window needs one
// frame before its focus can be read. The first arrow or Tab just makes the focus visible, so
// tests often press a key once more than the number of moves they expect.
class NavigationTest : public UiTest {
 protected:
  NavigationTest() : UiTest(1920, 1080, true) {}

  // Input events (the body of a script event, without "at") arriving in the next frame.
  void Send(std::initializer_list<const char*> events) {
    // The list starts as a lone bracket, so its size passes 1 after the first event and a comma
    // goes before each later one. Shift and Tab become [{"at": 0,"key": "LeftShift"},{"at":
    // 0,"key": "Tab"}], two events in one frame.
    std::string list = "[";
    for (const char* e : events) list += std::string(list.size() > 1 ? "," : "") + "{\"at\": 0," + e + "}";
    input_->SetScript(ScriptedInput::Parse(Json::parse(list + "]"), "test"));
    Frame();
  }
  // The temporary string behind c_str() lives until Send returns, and Send copies the text, so the
  // pointer does not outlast it.
  void Key(const char* name) { Send({(std::string("\"key\": \"") + name + "\"").c_str()}); }
  Selectable* focused() const { return ui_->navigation().focused(); }

  // A window of three buttons stacked top to bottom.
  std::vector<Button*> Window(const std::string& name, int sortingOrder, int* clicks = nullptr) {
    // A braced list is evaluated from left to right, so the buttons are also siblings in the order
    // top, middle, bottom, and indices 0 to 2 follow it. All three share one click counter, which
    // may be null.
    Canvas& canvas = MakeCanvas(name, sortingOrder);
    return {&MakeButton("Top", canvas.transform(), {400, 120}, {0, 200}, clicks),
            &MakeButton("Middle", canvas.transform(), {400, 120}, {0, 0}, clicks),
            &MakeButton("Bottom", canvas.transform(), {400, 120}, {0, -200}, clicks)};
  }
};

TEST_F(NavigationTest, FocusStartsOnTheFirstButtonAndShowsAtTheFirstKey) {
  const auto buttons = Window("Menu", 0);
  Frame();
  EXPECT_EQ(focused(), buttons[0]);
  EXPECT_FALSE(ui_->navigation().focusVisible()) << "nobody has used a key yet";
  EXPECT_EQ(buttons[0]->currentState(), Selectable::State::Normal);

  Key("DownArrow");
  EXPECT_EQ(focused(), buttons[0]) << "the first key shows where the focus is";
  EXPECT_TRUE(ui_->navigation().focusVisible());
  EXPECT_EQ(buttons[0]->currentState(), Selectable::State::Highlighted);

  // The buttons span 760 to 1160 across, so a tap at 10, 10 hits none of them and shows the effect
  // of the pointer alone.
  ui_->Pointer(0, {10, 10}, TouchPhase::Began);
  ui_->Pointer(0, {10, 10}, TouchPhase::Ended);
  EXPECT_FALSE(ui_->navigation().focusVisible()) << "a tap hides it again";
  EXPECT_EQ(buttons[0]->currentState(), Selectable::State::Normal);
}

TEST_F(NavigationTest, ArrowsPadAndTabMoveTheFocus) {
  const auto buttons = Window("Menu", 0);
  Frame();
  Key("Tab");  // shows the focus
  struct Step {
    std::vector<const char*> events;
    int expected;
  };
  // The steps build on each other, starting from index 0. Shift with Tab goes backwards from 0 and
  // wraps to 2, whereas an arrow with nothing in its direction stays put.
  const Step steps[] = {
      {{R"("key": "DownArrow")"}, 1},
      {{R"("pad": "DPadDown")"}, 2},
      {{R"("key": "DownArrow")"}, 2},  // nothing below: it stays
      {{R"("key": "UpArrow")"}, 1},
      {{R"("key": "Tab")"}, 2},
      {{R"("key": "Tab")"}, 0},  // Tab wraps round
      {{R"("key": "LeftShift")", R"("key": "Tab")"}, 2},
      {{R"("pad": "DPadUp")"}, 1},
  };
  // Send takes an initializer list and the events here sit in a vector, so the script text is put
  // together again in the same way.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    std::string list = "[";
    for (const char* e : steps[i].events) list += std::string(list.size() > 1 ? "," : "") + "{\"at\": 0," + e + "}";
    input_->SetScript(ScriptedInput::Parse(Json::parse(list + "]"), "test"));
    Frame();
    EXPECT_EQ(focused(), buttons[static_cast<std::size_t>(steps[i].expected)]) << "step " << i;
  }
}

// Down from a button in a corner goes to the nearest one below, not to one further down that
// lies more nearly straight below it.
TEST_F(NavigationTest, ArrowsGoToTheNearestInTheirDirection) {
  Canvas& canvas = MakeCanvas("Levels");
  // From Back, Level 1 lies 158 down and 270 across, about 313 away; Level 2 lies 350 down and
  // equally far across, about 442 away. Level 2 has the smaller angle from straight down, so
  // choosing by angle alone would skip Level 1.
  Button& back = MakeButton("Back", canvas.transform(), {150, 70}, {-270, 300});
  Button& first = MakeButton("Level 1", canvas.transform(), {300, 170}, {0, 142});
  Button& second = MakeButton("Level 2", canvas.transform(), {300, 170}, {0, -50});
  Frame();
  ASSERT_EQ(focused(), &back);
  Key("DownArrow");  // shows the focus
  Key("DownArrow");
  EXPECT_EQ(focused(), &first);
  Key("DownArrow");
  EXPECT_EQ(focused(), &second);
  Key("UpArrow");
  Key("UpArrow");
  EXPECT_EQ(focused(), &back);
}

TEST_F(NavigationTest, EnterSpaceAndPadAPressTheFocusedButton) {
  int clicks = 0;
  Window("Menu", 0, &clicks);
  Frame();
  // No key comes before these, so the first press must click at once, unlike an arrow, which is
  // spent on showing the focus.
  for (const char* press : {R"("key": "Return")", R"("key": "Space")", R"("pad": "A")"}) {
    const int before = clicks;
    Send({press});
    EXPECT_EQ(clicks, before + 1) << press;
  }
}

// A window over another takes the focus, on its own first button; the covered window's
// buttons are out of reach until it is on top again.
TEST_F(NavigationTest, TheTopWindowOwnsTheFocus) {
  const auto below = Window("Pause", 20);
  Frame();
  Key("DownArrow");
  Key("DownArrow");
  // The focus is moved off the first button here, so that the end of the test can tell starting
  // afresh from remembering the old place.
  ASSERT_EQ(focused(), below[1]);

  const auto above = Window("Exit", 30);
  Frame();
  EXPECT_EQ(focused(), above[0]);
  // Three presses end on the last button whether or not the first is spent on showing the focus,
  // and an extra one must not slip through to the window below.
  Key("DownArrow");
  Key("DownArrow");
  Key("DownArrow");
  EXPECT_EQ(focused(), above[2]);

  // The buttons are direct children of the canvas object, so one step up finds it. Only the Canvas
  // component is switched off; the objects stay active.
  above[0]->transform().parent()->gameObject().GetComponent<Canvas>()->SetEnabled(false);
  Frame();
  EXPECT_EQ(focused(), below[0]) << "back on the lower window, at its first button";
}

TEST_F(NavigationTest, ACoverOverTheWindowTakesTheKeysAway) {
  int clicks = 0;
  Window("Menu", 0, &clicks);
  Canvas& cover = MakeCanvas("Cover", 100);
  auto& backdrop = MakeRect("Backdrop", cover.transform(), {0, 0});
  // Anchors at opposite corners with a size of 0, 0 stretch the backdrop over the whole canvas.
  backdrop.GetComponent<RectTransform>()->anchorMin = {0, 0};
  backdrop.GetComponent<RectTransform>()->anchorMax = {1, 1};
  backdrop.AddComponent<Image>();
  Frame();
  Key("Return");
  EXPECT_EQ(clicks, 0);
  // The cover has no control to offer, so the focus is empty and does not fall back to the menu
  // beneath.
  EXPECT_EQ(focused(), nullptr);
}

TEST_F(NavigationTest, SkipsWhatItMustNotReach) {
  auto buttons = Window("Menu", 0);
  // The two upper buttons are ruled out in different ways, one by its navigation mode and one by
  // not being interactable, which leaves the bottom one for both the start and the arrows.
  buttons[0]->navigation = Selectable::Navigation::None;  // a HUD button the arrows must not reach
  buttons[1]->interactable = false;
  Frame();
  EXPECT_EQ(focused(), buttons[2]);
  Key("UpArrow");
  Key("UpArrow");
  EXPECT_EQ(focused(), buttons[2]);
}

TEST_F(NavigationTest, ReachesButtonsThatCameOrWereShownLater) {
  auto buttons = Window("Menu", 0);
  buttons[0]->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(focused(), buttons[1]);
  buttons[0]->gameObject().SetActive(true);
  buttons[1]->gameObject().SetActive(false);
  Frame();
  EXPECT_EQ(focused(), buttons[0]) << "the focused button went away: the first one takes it";
  // Destruction waits for the end of the frame, so the navigation needs a second frame to notice
  // that the button has gone.
  world().Destroy(buttons[0]->gameObject());
  Frame();  // gone at its end
  Frame();
  EXPECT_EQ(focused(), buttons[2]);
  // The new button joins the same canvas. With Top destroyed and Middle hidden, Late is the one
  // other stop for Tab.
  Button& late = MakeButton("Late", *buttons[2]->transform().parent(), {400, 120}, {0, 400});
  Key("Tab");  // shows the focus
  Key("Tab");
  EXPECT_EQ(focused(), &late) << "a button added since";
}

TEST_F(NavigationTest, LeftAndRightMoveAFocusedSliderUpAndDownLeaveIt) {
  Canvas& canvas = MakeCanvas("Settings");
  // The slider comes before the button, both in the hierarchy and on the screen, yet the focus
  // must start on Done.
  auto& slider = MakeRect("Volume", canvas.transform(), {600, 60}, {0, 100}).AddComponent<Slider>();
  Button& done = MakeButton("Done", canvas.transform(), {400, 120}, {0, -200});
  slider.SetValue(0.5f);
  Frame();
  EXPECT_EQ(focused(), &done) << "a window's focus starts on its first button";
  Key("UpArrow");
  Key("UpArrow");
  ASSERT_EQ(focused(), &slider);
  // One press moves by a tenth here: 0.5 to 0.6, then two presses back to 0.4.
  Key("RightArrow");
  EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
  Key("LeftArrow");
  Key("LeftArrow");
  EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
  slider.SetWholeNumbers(true);
  slider.SetMaxValue(10);
  // Coming from 0.4, the press must land on 1 and not on 1.4, as the value is kept whole.
  Key("RightArrow");
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  Key("DownArrow");
  EXPECT_EQ(focused(), &done);
}

// Steps land on exact tenths, whatever the float sum would say: 100 % less five steps is 50 %.
TEST_F(NavigationTest, SliderStepsLandOnExactValues) {
  Canvas& canvas = MakeCanvas("Settings");
  auto& slider = MakeRect("Volume", canvas.transform(), {600, 60}, {0, 100}).AddComponent<Slider>();
  slider.SetValue(1);
  Frame();
  ASSERT_EQ(focused(), &slider);
  Key("LeftArrow");  // the first key shows the focus
  for (int i = 0; i < 5; ++i) Key("LeftArrow");
  EXPECT_EQ(slider.value(), 0.5f);
  for (int i = 0; i < 5; ++i) Key("LeftArrow");
  EXPECT_EQ(slider.value(), 0.0f);
  for (int i = 0; i < 3; ++i) Key("RightArrow");
  EXPECT_EQ(slider.value(), 0.3f);
  slider.SetValue(0.34f);  // set by a drag between two steps: the next step lands on the grid
  Key("RightArrow");
  EXPECT_EQ(slider.value(), 0.4f);
  slider.SetMinValue(0.1f);  // the render scale's range
  slider.SetValue(1);
  Key("LeftArrow");
  EXPECT_EQ(slider.value(), 0.1f + 0.9f * 9 / 10);
}

TEST_F(NavigationTest, AFocusedListEntryIsScrolledIntoView) {
  Canvas& canvas = MakeCanvas("Levels");
  const ColumnList list = MakeColumnList(canvas.transform(), {400, 600}, {0, 0}, 200, 8);
  const std::vector<Button*>& entries = list.items;
  GameObject& view = *list.view;
  Frame();
  Key("DownArrow");
  // Three entries of 200 fit the 600 view. Entry 5 covers 1000 to 1200 from the top of the column,
  // so the list must have scrolled by at least 600 to show it.
  for (int i = 0; i < 5; ++i) Key("DownArrow");
  ASSERT_EQ(focused(), entries[5]);
  const Rect viewRect = view.GetComponent<RectTransform>()->GetWorldRect();
  const Rect entry = entries[5]->gameObject().GetComponent<RectTransform>()->GetWorldRect();
  // Both edges are checked, so an entry that is partly cut off fails; half a pixel is allowed for
  // rounding.
  EXPECT_GE(entry.yMin(), viewRect.yMin() - 0.5f);
  EXPECT_LE(entry.yMax(), viewRect.yMax() + 0.5f);
}

TEST_F(NavigationTest, TheMouseHighlightsWhatItIsOver) {
  const auto buttons = Window("Menu", 0);
  Frame();
  const Vec2 middle = buttons[1]->gameObject().GetComponent<RectTransform>()->GetWorldRect().center();
  Send({(R"("click": {"x": )" + std::to_string(middle.x) + R"(, "y": )" + std::to_string(middle.y) + "}").c_str()});
  Frame();
  // The click is over, but the mouse still rests on the button, which therefore reads Highlighted
  // and not Pressed.
  EXPECT_EQ(buttons[1]->currentState(), Selectable::State::Highlighted);
  EXPECT_EQ(buttons[2]->currentState(), Selectable::State::Normal);
}

}  // namespace
}  // namespace engine::test
