// The in-game window states: pause, resume, exit, restart and lose, by button and back key,
// on the real GUI prefab.

#include <gtest/gtest.h>

#include "InGameFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/level/MobileTouch.h"

namespace ingametest {
namespace {

class WindowFlowTest : public InGameTest {
 protected:
  // Every test here begins in level 1 with one frame already run on the new GUI.
  void SetUp() override {
    InGameTest::SetUp();
    StartLevel(1);
    Frame();
  }
  Player::MobileTouch& touch() { return *gui->Main.MobileTouch; }

  // One touch event in the next frame.
  void TouchAt(engine::TouchPhase phase, const engine::Vec2& position) {
    engine::ScriptedEvent e;
    // Stamped with unscaled time, which goes on while the game is paused, so the event is due in
    // the next frame at a time scale of 0 as well.
    e.at = engine::Time::unscaledTime();
    e.kind = engine::ScriptedEvent::Kind::Touch;
    e.phase = phase;
    e.position = position;
    input->SetScript(engine::ScriptedInput({e}));
    Frame();
  }

  // The full paused state, whichever way it was reached. It runs no frame, so after a button press
  // it also shows that the change happened within the press.
  void ExpectPaused() {
    EXPECT_EQ(gui->CurrentActiveWindow, Window::Pause);
    EXPECT_FALSE(Shown(gui->Main));
    EXPECT_TRUE(Shown(gui->Pause));
    EXPECT_FALSE(touch().enabled());
    EXPECT_EQ(touch().Left.Value, 0);
    EXPECT_EQ(touch().Right.Value, 0);
    EXPECT_EQ(engine::Time::timeScale(), 0);
  }
  // The counterpart for normal play. It does not look at the win and lose windows; a test that
  // cares about those must check them itself.
  void ExpectPlaying() {
    EXPECT_EQ(gui->CurrentActiveWindow, Window::Main);
    EXPECT_TRUE(Shown(gui->Main));
    EXPECT_FALSE(Shown(gui->Pause));
    EXPECT_FALSE(Shown(gui->Exit));
    EXPECT_TRUE(touch().enabled());
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
};

TEST_F(WindowFlowTest, ALevelStartsWithOnlyTheHudShown) {
  EXPECT_EQ(gui->CurrentActiveWindow, Window::Main);
  EXPECT_TRUE(Shown(gui->Main));
  // The windows are of different types, so the casts give the braced list one common element type.
  for (const GUI::GUIBase* w : {static_cast<const GUI::GUIBase*>(&gui->Pause), static_cast<const GUI::GUIBase*>(&gui->Exit),
                                static_cast<const GUI::GUIBase*>(&gui->Win), static_cast<const GUI::GUIBase*>(&gui->Lose)}) {
    EXPECT_FALSE(Shown(*w));
    // Hidden by the canvas alone: the objects stay active and keep their state.
    EXPECT_TRUE(w->CanvasObj->gameObject().activeInHierarchy());
  }
  // The loading cover's object was authored inactive; the GUI switches it on, the cover
  // itself stays hidden until a load.
  EXPECT_TRUE(loading->Loading.CanvasObj->gameObject().activeSelf());
  // An active object is not enough to be shown: Shown also asks for an enabled canvas.
  EXPECT_FALSE(CoverShown());
  EXPECT_EQ(gui->Main.TextPoints->text, "0");
  EXPECT_EQ(gui->Win.TextTopPanel->text, "1 - Level 1");
  ExpectPlaying();
}

TEST_F(WindowFlowTest, PauseButtonPausesWithPressSoundAndAnimationOnRealTime) {
  // Set by hand to values other than zero, so that ExpectPaused proves the pause resets them and
  // does not merely stop the updates.
  touch().Left.Value = 0.6f;
  touch().Right.Value = -1;
  engine::Transform& button = gui->Main.ButtonPause->transform();
  ASSERT_TRUE(Press("ButtonPause"));
  ExpectPaused();
  EXPECT_EQ(LastSound(), "0");

  // The press animation runs while the game stands still, and ends at scale 1.
  bool changed = false;
  // Several frames are sampled because a single one could catch the curve just where it passes
  // through 1.
  for (int i = 0; i < 5; ++i) {
    Frame();
    changed = changed || button.localScale() != engine::Vec3(1);
  }
  EXPECT_TRUE(changed);
  // With the five above this makes 15 frames, so the animation has to be over within 0.3 s of real
  // time. The comparison is exact: the last step must set 1, not come close to it.
  Frames(10);
  EXPECT_EQ(button.localScale(), engine::Vec3(1));
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(WindowFlowTest, BackKeyInTheHudPausesWithTheBackSoundOnly) {
  Back();
  ExpectPaused();
  EXPECT_EQ(LastSound(), "5");
  Frames(10);
  EXPECT_EQ(gui->Main.ButtonPause->transform().localScale(), engine::Vec3(1));  // no press animation
}

TEST_F(WindowFlowTest, ResumeButtonAndBackKeyBothResume) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "resume button");
    ASSERT_TRUE(Press("ButtonPause"));
    Frame();
    ExpectPaused();
    // The pause button has played "0" as well; without clearing, that leftover would satisfy the
    // check for the resume button.
    ClearSound();
    if (byKey) {
      Back();
      EXPECT_EQ(LastSound(), "5");
    } else {
      ASSERT_TRUE(Press("ButtonResume"));
      EXPECT_EQ(LastSound(), "0");
    }
    // The back key needed a frame to be read, the button none; both must end in the same state.
    // The second pass then pauses again from here.
    ExpectPlaying();
  }
}

TEST_F(WindowFlowTest, WhilePausedTouchesDoNotMoveTheJoysticks) {
  ASSERT_TRUE(Press("ButtonPause"));
  // At x = 1500 of 1920 the finger is on the right half, and it then moves 300 pixels in y. During
  // play that is a drag for the right joystick.
  for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Moved}) {
    engine::ScriptedEvent e;
    e.at = engine::Time::unscaledTime();
    e.kind = engine::ScriptedEvent::Kind::Touch;
    e.phase = phase;
    e.position = {1500, phase == engine::TouchPhase::Began ? 300.0f : 600.0f};
    input->SetScript(engine::ScriptedInput({e}));
    Frame();
  }
  EXPECT_EQ(touch().Left.Value, 0);
  EXPECT_EQ(touch().Right.Value, 0);
  EXPECT_FALSE(touch().Right.BgRect->gameObject().activeSelf());
}

// The tap lands on the right half, but it began on a button: it is the button's, never the
// right joystick's, before the pause, while paused and after resuming.
TEST_F(WindowFlowTest, ATapOnThePauseButtonNeverShowsAJoystick) {
  // Taken from the button itself, so the test still hits it when the prefab's layout changes.
  const engine::Vec2 at = gui->Main.ButtonPause->gameObject().GetComponent<engine::RectTransform>()->screenPosition();
  TouchAt(engine::TouchPhase::Began, at);
  // The finger is down but not lifted, so the button has not fired yet and touch input is still
  // on: this is the moment a joystick could appear.
  EXPECT_FALSE(touch().Right.BgRect->gameObject().activeSelf());
  TouchAt(engine::TouchPhase::Ended, at);
  ExpectPaused();
  Frames(10);
  Back();
  ExpectPlaying();
  // 60 frames are 1.2 s, enough to catch a joystick that would show up only some time after touch
  // input is on again.
  for (int i = 0; i < 60; ++i) {
    Frame();
    ASSERT_FALSE(touch().Right.BgRect->gameObject().activeSelf()) << "frame " << i;
    ASSERT_FALSE(touch().Left.BgRect->gameObject().activeSelf()) << "frame " << i;
  }
  EXPECT_EQ(touch().Right.Value, 0);
}

TEST_F(WindowFlowTest, ExitConfirmationOverThePauseWindowCancelsBackToIt) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "cancel button");
    ASSERT_TRUE(Press("ButtonPause"));
    ASSERT_TRUE(Press("ButtonExit"));
    EXPECT_EQ(gui->CurrentActiveWindow, Window::Exit);
    EXPECT_TRUE(Shown(gui->Exit));
    EXPECT_TRUE(Shown(gui->Pause));  // stays below the confirmation
    if (byKey) {
      Back();
      EXPECT_EQ(LastSound(), "5");
    } else {
      ASSERT_TRUE(Press("ButtonCancel"));
    }
    // Cancelling steps back one window and keeps the game frozen. The next back key takes the
    // second step, from pause to play, which also leaves the state the following pass starts from.
    EXPECT_EQ(gui->CurrentActiveWindow, Window::Pause);
    EXPECT_FALSE(Shown(gui->Exit));
    EXPECT_TRUE(Shown(gui->Pause));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    Back();  // resumes
    ExpectPlaying();
  }
}

TEST_F(WindowFlowTest, ConfirmedExitHidesBothWindowsAndLoadsTheMenuWhileTheLevelRunsOn) {
  ASSERT_TRUE(Press("ButtonPause"));
  ASSERT_TRUE(Press("ButtonExit"));  // the pause window's
  ASSERT_TRUE(Press("ButtonExit"));  // the confirmation's, listed first while it is open
  EXPECT_FALSE(Shown(gui->Pause));
  EXPECT_FALSE(Shown(gui->Exit));
  EXPECT_TRUE(CoverShown());
  EXPECT_EQ(System::LoadingSystem::CurrentScene, 0);
  // The pause had set 0, so the confirmed exit has to put the scale back. Restart differs: it
  // leaves the game at 0 behind the cover.
  EXPECT_EQ(engine::Time::timeScale(), 1);

  const double gameTime = engine::Time::time();
  Frames(5);
  EXPECT_GT(engine::Time::time(), gameTime);  // the level is not frozen behind the cover

  // The load ends some frames after the press. The cap of 200 frames, 4 s, lets a load that gets
  // stuck fail the next check rather than hang the test.
  for (int i = 0; i < 200 && engine->scenes().activeScene().buildIndex != 0; ++i) Frame();
  EXPECT_EQ(engine->scenes().activeScene().buildIndex, 0);
  // The raw pointer gui must not be read from here on; only the static Instance can still be
  // asked.
  EXPECT_EQ(GameGUISystem::Instance.Get(), nullptr);  // went with its level
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(WindowFlowTest, RestartFromPauseReloadsTheLevelBehindACoverOverAFrozenGame) {
  ASSERT_TRUE(Press("ButtonPause"));
  ASSERT_TRUE(Press("ButtonRestart"));
  EXPECT_FALSE(Shown(gui->Pause));
  EXPECT_TRUE(CoverShown());
  EXPECT_EQ(System::LoadingSystem::CurrentScene, 1);
  const double gameTime = engine::Time::time();
  // Read before the first frame, so it is the cover's starting place. At rest the height is 0, and
  // comparing magnitudes works whether the cover comes from above or below.
  const float coverStart = loading->Loading.Base->transform().localPosition().y;
  Frames(10);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // Game time stands exactly still while the cover moves, so the slide must run on real time.
  EXPECT_EQ(engine::Time::time(), gameTime);
  EXPECT_LT(std::abs(loading->Loading.Base->transform().localPosition().y), std::abs(coverStart));  // coming in
}

TEST_F(WindowFlowTest, BackKeyDoesNothingWhileTheLoadingCoverIsShown) {
  ASSERT_TRUE(Press("ButtonPause"));
  ASSERT_TRUE(Press("ButtonRestart"));
  Frame();
  // Drops the restart button's click, so an empty name at the end means that the back key made no
  // sound.
  ClearSound();
  Back();  // would resume the game behind the cover
  // The pause window is hidden by now but still counts as the current one, so the back key would
  // take the resume path if the cover did not hold it off.
  EXPECT_EQ(gui->CurrentActiveWindow, Window::Pause);
  EXPECT_FALSE(Shown(gui->Main));
  EXPECT_FALSE(gui->Main.MobileTouch->enabled());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(LastSound(), "");
}

// Unlike the win, losing neither slows the world nor switches touch input off.
TEST_F(WindowFlowTest, LoseWindowShowsWithItsSoundAndLeavesTheWorldRunning) {
  gui->Lose.DisplayLose();
  EXPECT_EQ(gui->CurrentActiveWindow, Window::Lose);
  EXPECT_FALSE(Shown(gui->Main));
  EXPECT_TRUE(Shown(gui->Lose));
  EXPECT_EQ(LastSound(), "2");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(touch().enabled());
  EXPECT_FALSE(gui->Lose.Text->text.empty());
}

TEST_F(WindowFlowTest, LoseWindowRestartsByButton) {
  gui->Lose.DisplayLose();
  ASSERT_TRUE(Press("ButtonRestart"));
  EXPECT_EQ(LastSound(), "0");
  EXPECT_TRUE(CoverShown());
  EXPECT_EQ(System::LoadingSystem::CurrentScene, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

// Same outcome as the button; only the sound differs, "5" in place of "0".
TEST_F(WindowFlowTest, LoseWindowRestartsByBackKey) {
  gui->Lose.DisplayLose();
  Back();
  EXPECT_EQ(LastSound(), "5");
  EXPECT_TRUE(CoverShown());
  EXPECT_EQ(System::LoadingSystem::CurrentScene, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(WindowFlowTest, EveryPointGainPlaysThePointSound) {
  ball->OnReceivePoint.Invoke(1);
  EXPECT_EQ(LastSound(), "3");
  ClearSound();
  // The amount makes no difference to the sound. Clearing in between shows that it was started a
  // second time.
  ball->OnReceivePoint.Invoke(25);
  EXPECT_EQ(LastSound(), "3");
}

TEST_F(WindowFlowTest, OverlappingPointPopsShowTheLatestTotalAndEndAtScaleOne) {
  engine::Transform& panel = *gui->Main.PanelPoints;
  gui->Main.RefreshPanelPoints(1);
  EXPECT_EQ(gui->Main.TextPoints->text, "1");
  // The refresh applies the first point of the curve at once, without waiting for a frame.
  EXPECT_FLOAT_EQ(panel.localScale().x, gui->PressAnimationCurve.Evaluate(0) * 1.05f);
  // 0.05 s in, the first pop is meant to be still running when the second begins.
  Frames(2, 0.025f);
  gui->Main.RefreshPanelPoints(2);
  EXPECT_EQ(gui->Main.TextPoints->text, "2");
  float largest = 0;
  // 20 frames of 0.025 s, half a second, for both pops to finish.
  for (int i = 0; i < 20; ++i) {
    Frame(0.025f);
    largest = std::max(largest, panel.localScale().x);
  }
  EXPECT_GT(largest, 1.05f);
  // Whichever pop ends last, the panel must land exactly on 1 and not on a scale the other left
  // behind.
  EXPECT_EQ(panel.localScale(), engine::Vec3(1));
}

}  // namespace
}  // namespace ingametest
