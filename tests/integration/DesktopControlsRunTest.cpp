// The game at a desk, with keys, a mouse wheel and a pad: where the focus opens, what the wheel
// and the arrows scroll, and the pad's Start in a level.

#include <gtest/gtest.h>

#include "MenuRunFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiModule.h"
#include "game/ingame/GameGUISystem.h"

using namespace menutest;

namespace {

using GameWindow = GUI::Game::GameGUISystem::Window;

// Feeds scripted pad, wheel and key events into the running game and reads back the focus, a
// list's normalized scroll position, or the active window with the time scale. A scroll position
// of 1 is the top and smaller values lie further down, so the tests compare positions instead of
// expecting exact distances. The menu tests start from StartMenu, while the pause test starts a
// level directly.
class DesktopControlsTest : public MenuRunTest {
 protected:
  void Pad(engine::GamepadButton button) {
    engine::ScriptedEvent e;
    e.kind = engine::ScriptedEvent::Kind::Pad;
    e.pad = button;
    Send(e);
  }
  void Wheel(const engine::Vec2& at, float lines) {
    engine::ScriptedEvent e;
    e.kind = engine::ScriptedEvent::Kind::Wheel;
    e.position = at;
    e.lines = lines;
    Send(e);
  }
  static engine::Selectable* Focused() { return engine::UiModule::Current()->navigation().focused(); }
  static engine::ScrollRect& InfoList() {
    auto* list = Menu().Info.InfoText->gameObject().GetComponentInParent<engine::ScrollRect>();
    EXPECT_NE(list, nullptr);
    return *list;
  }
  // The centre of the view, not of its content, so the point stays over the list however far it is
  // scrolled.
  static engine::Vec2 Middle(const engine::ScrollRect& list) { return list.viewRect()->GetWorldRect().center(); }
};

}  // namespace

TEST_F(DesktopControlsTest, SettingsOpenWithTheFocusOnTheFirstSlider) {
  StartMenu();
  Open("ButtonSettings");
  // Has to stop the test here, because the message of the comparison below dereferences the focus.
  ASSERT_NE(Focused(), nullptr);
  auto* settings = run->engine().world().FindObjectOfType<GUI::Menu::GUISettings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Focused(), settings->Audio.Volume.Slider.Get()) << Focused()->gameObject().name();
}

TEST_F(DesktopControlsTest, TheWheelAndTheArrowsScrollTheInfoText) {
  StartMenu();
  Open("ButtonInfo");
  engine::ScrollRect& list = InfoList();
  ASSERT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-4f) << "the text opens at its top";

  Wheel(Middle(list), -3);  // towards the player: down the text
  const float wheeled = list.verticalNormalizedPosition();
  // The limit lies ten times further from 1 than the 1e-4 tolerance used for "at the top", so
  // rounding cannot pass for a scroll.
  EXPECT_LT(wheeled, 0.999f);
  // Ten lines up against three down overshoots by seven, which shows that the position is clamped
  // at 1.
  Wheel(Middle(list), 10);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-4f) << "back at the top, and no further";

  // Uses the same -3 that moved the text before, and from the top there is room to move, so a
  // position still at 1 means the pointer's place decided it.
  Wheel(Middle(list) + engine::Vec2(0, 10000), -3);  // off the list: nothing moves
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-4f);

  Key(engine::KeyCode::DownArrow);
  Key(engine::KeyCode::DownArrow);
  EXPECT_LT(list.verticalNormalizedPosition(), 0.999f);
  const float down = list.verticalNormalizedPosition();
  Key(engine::KeyCode::UpArrow);
  EXPECT_GT(list.verticalNormalizedPosition(), down);
}

TEST_F(DesktopControlsTest, TheWheelScrollsTheLevelList) {
  StartMenu();
  Open("ButtonLevelSelect");
  auto* list = Menu().LevelSelect.ScrollViewContent->gameObject().GetComponentInParent<engine::ScrollRect>();
  ASSERT_NE(list, nullptr);
  const float top = list->verticalNormalizedPosition();
  Wheel(Middle(*list), -2);
  EXPECT_LT(list->verticalNormalizedPosition(), top);
}

TEST_F(DesktopControlsTest, ThePadsStartPausesAndResumesALevel) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 100000;
  Start(o);
  // Waiting for a time scale of 1 as well makes sure that the 0 read later comes from the pause
  // and not from the level's start.
  ASSERT_TRUE(Until([] { return GUI::Game::GameGUISystem::Instance && engine::Time::timeScale() == 1; }));
  auto& gui = *GUI::Game::GameGUISystem::Instance;
  Pad(engine::GamepadButton::Start);
  Frames(1);
  EXPECT_EQ(gui.CurrentActiveWindow, GameWindow::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // This press arrives while the time scale is 0, so the pad has to be handled even when game time
  // stands still.
  Pad(engine::GamepadButton::Start);
  Frames(1);
  EXPECT_EQ(gui.CurrentActiveWindow, GameWindow::Main);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}
