// The win window: what it does to the world and the ball, the typed-out result, and its
// three ways on.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "InGameFixture.h"
#include "game/ingame/GameWin.h"

namespace ingametest {
namespace {

// A mono 440 Hz sine for the checks that need something audible, as the fixture's own clips are
// silent. 0.3 seconds give 6615 samples.
std::shared_ptr<engine::AudioClip> Tone(float seconds) {
  const int rate = 22050;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * 440 * double(i) / rate));
  return std::make_shared<engine::AudioClip>("tone", 1, rate, std::move(pcm));
}

// An empty buffer counts as silence, which also avoids dividing by zero.
double Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float v : samples) sum += double(v) * v;
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

class WinScreenTest : public InGameTest {
 protected:
  // The game manager does not run in these tests, so its points and times are filled in by hand
  // before the window reads them; the finish lies the given seconds after the start.
  void Win(int points = 12, double seconds = 34.5) {
    manager->Points = points;
    manager->StartTime = engine::DateTime{1000};
    manager->FinishTime = engine::DateTime{1000 + seconds};
    // Both are switched on first, so that finding them off afterwards can only be the window's
    // doing.
    ball->SetEnabled(true);
    ballSounds->SetEnabled(true);
    gui->Win.DisplayWin();
  }
  int Visible() const { return gui->Win.TextMiddlePanel->maxVisibleCharacters; }
  std::string NextLevelLabel() const {
    return gui->Win.ButtonNextLevel->gameObject().GetComponentInChildren<engine::Text>(true)->text;
  }
};

TEST_F(WinScreenTest, OpeningSlowsTheWorldAndTakesTheBallsControl) {
  StartLevel(1);
  Frame();
  Win();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
  EXPECT_FALSE(ball->enabled());
  EXPECT_FALSE(ballSounds->enabled());
  EXPECT_EQ(gui->CurrentActiveWindow, Window::Win);
  EXPECT_EQ(LastSound(), "1");
  EXPECT_FALSE(gui->Exit.ReturnToPauseMenu);
  EXPECT_FALSE(Shown(gui->Main));
  EXPECT_TRUE(Shown(gui->Win));
  EXPECT_EQ(gui->Win.TextMiddlePanel->text,
            "Level complete\nPoints: 12" + std::string(18, ' ') + "\nTime: 34.5s" + std::string(15, ' ') + "\n");
}

// A win the save could not keep says so in the result's last line.
TEST_F(WinScreenTest, AWinThatCouldNotBeSavedSaysSo) {
  StartLevel(1);
  Frame();
  // Must be set before Win(), because the text is checked right after opening, with no frame in
  // between.
  manager->ProgressSaved = false;
  Win();
  EXPECT_EQ(gui->Win.TextMiddlePanel->text, GUI::Game::GameWin::ResultText(12, 34.5) + "Progress could not be saved\n");
}

TEST_F(WinScreenTest, ResultRevealsOneCharacterAtOnceTheNextAFrameLaterThenOnePer30MsOfRealTime) {
  StartLevel(1);
  Frame();
  Win();
  // The loop below counts up to this length, so a different text has to stop the test here.
  ASSERT_EQ(gui->Win.TextMiddlePanel->characterCount(), 71);
  EXPECT_EQ(Visible(), 1);
  Frame();
  EXPECT_EQ(Visible(), 2);
  // Frames of 0.02 s of real time: the 0.03 s wait ends every second frame, whatever the
  // time scale of 0.1 does to game time.
  for (int shown = 3; shown <= 71; ++shown) {
    // Time left over from a wait is not carried on: two frames make 0.04 s, and the next 0.03 s
    // wait starts from zero. If the spare 0.01 s counted, some characters would appear after a
    // single frame.
    Frame();
    ASSERT_EQ(Visible(), shown - 1) << "after " << shown - 3 << " waits";
    Frame();
    ASSERT_EQ(Visible(), shown);
  }
  // Further frames show that the count stays at the end and the coroutine finishes, while the slow
  // motion remains.
  Frames(10);
  EXPECT_EQ(Visible(), 71);
  EXPECT_EQ(gui->Win.revealCoroutine()->CurrentState, Coroutine::State::Finished);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
}

TEST_F(WinScreenTest, BackKeyOpensTheExitConfirmationAndCancelReturnsToTheWin) {
  StartLevel(1);
  Frame();
  Win();
  // The second pass starts from the state the first cancel restored, so it also shows that the
  // confirmation can be opened again.
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back key" : "exit button");
    if (byKey)
      Back();
    else
      ASSERT_TRUE(Press("ButtonExit"));
    EXPECT_EQ(gui->CurrentActiveWindow, Window::Exit);
    EXPECT_TRUE(Shown(gui->Exit));
    EXPECT_TRUE(Shown(gui->Win));
    ASSERT_TRUE(Press("ButtonCancel"));
    EXPECT_EQ(gui->CurrentActiveWindow, Window::Win);
    EXPECT_FALSE(Shown(gui->Exit));
    EXPECT_TRUE(Shown(gui->Win));
    // The same confirmation can also return to the pause menu, so cancelling must be seen to lead
    // back to the win instead.
    EXPECT_FALSE(Shown(gui->Pause));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
  }
}

TEST_F(WinScreenTest, ExitFromTheWinGoesToTheMenuAtNormalSpeed) {
  StartLevel(1);
  Frame();
  Win();
  ASSERT_TRUE(Press("ButtonExit"));
  // Both windows have a button of this name and the win stays shown beneath. The second press has
  // to reach the confirmation's button, which closes it and leaves for the menu.
  ASSERT_TRUE(Press("ButtonExit"));
  EXPECT_FALSE(Shown(gui->Exit));
  EXPECT_TRUE(CoverShown());
  EXPECT_EQ(System::LoadingSystem::CurrentScene, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(WinScreenTest, RestartAndNextLevelLeaveTheSlowMotionToTheLoadingCover) {
  struct Case {
    const char* button;
    int scene;
  };
  for (const Case& c : {Case{"ButtonRestart", 1}, Case{"ButtonNextLevel", 2}}) {
    SCOPED_TRACE(c.button);
    // Each button needs a fresh level, because a press leaves the time scale at 0 and may change
    // the current scene; StartLevel sets both again and creates a new GUI.
    StartLevel(1);
    Frame();
    EXPECT_EQ(NextLevelLabel(), "Next level");
    Win();
    ASSERT_TRUE(Press(c.button));
    EXPECT_TRUE(CoverShown());
    EXPECT_EQ(System::LoadingSystem::CurrentScene, c.scene);
    EXPECT_EQ(engine::Time::timeScale(), 0);  // the cover's, after the button's 1
  }
}

TEST_F(WinScreenTest, InTheLastLevelNextLevelOnlyRefuses) {
  StartLevel(2);
  Frame();
  EXPECT_EQ(NextLevelLabel(), "Last level reached!");  // from the start of the level
  EXPECT_EQ(gui->Win.TextTopPanel->text, "2 - Level 2");
  Win();
  Frames(3);
  // A refusal you can hear: the silent press click that every button plays right after
  // must not cut it off.
  gui->SoundController->Sounds[4].Clip = Tone(0.3f);
  ClearSound();
  audio->RenderSamples(audio->frequency());  // drains the win sound
  ASSERT_TRUE(Press("ButtonNextLevel"));
  // The click's clip, entry 0, was set last, so the tone of entry 4 measured below has outlasted
  // it.
  EXPECT_EQ(LastSound(), "0");
  Frame();
  // The tenth of a second rendered here fits well within the 0.3 s tone. At full volume the sine's
  // level is about 0.26, so 0.05 separates it clearly from silence.
  EXPECT_GT(Rms(audio->RenderSamples(audio->frequency() / 10)), 0.05);
  EXPECT_FALSE(CoverShown());
  // A refused press changes nothing else: the scene, the open window and the slow motion stay as
  // they were.
  EXPECT_EQ(System::LoadingSystem::CurrentScene, 2);
  EXPECT_EQ(gui->CurrentActiveWindow, Window::Win);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
}

}  // namespace
}  // namespace ingametest
