// Whole runs driven the way players without a mouse drive them: the keyboard, the gamepad,
// and a window that loses its focus.

#include <gtest/gtest.h>

#include <string>

#include "GameRunFixture.h"
#include "engine/platform/PlatformModule.h"
#include "engine/ui/UiModule.h"

using namespace runtest;

namespace {

struct Driven {
  const char* what;
  const char* script;
};

class UiInputRunTest : public GameRunTest {
 protected:
  engine::OrderedJson Run(const char* script, int frames) {
    app::Options o = Options();
    o.frames = frames;
    o.report = data / "report.json";
    o.inputScript = Script(script);
    Start(o);
    EXPECT_EQ(Play(), 0);
    return Report();
  }
};

}  // namespace

// From the menu into Level 1 and into its pause window, with keys only, then pad buttons only:
// the focus starts on the menu's first button, Enter / A press it, Escape / B pause.
TEST_F(UiInputRunTest, KeysAloneOrPadButtonsAloneStartALevelAndPauseIt) {
  const Driven runs[] = {
      {"keyboard", R"([{"at": 0.5, "key": "Return"}, {"at": 4, "key": "Escape"}])"},
      {"gamepad", R"([{"at": 0.5, "pad": "A"}, {"at": 4, "pad": "B"}])"},
  };
  for (const Driven& r : runs) {
    SCOPED_TRACE(r.what);
    const auto report = Run(r.script, 300);
    EXPECT_EQ(report["scene"], 1);
    EXPECT_EQ(report["window"], "Pause");
    EXPECT_EQ(report["timeScale"], 0.0);
  }
}

// Once paused, the keys work the pause window: the focus starts on Resume, Enter resumes.
TEST_F(UiInputRunTest, ThePauseWindowAnswersTheKeys) {
  const auto resumed = Run(R"([{"at": 0.5, "key": "Return"}, {"at": 4, "key": "Escape"}, {"at": 4.5, "key": "Return"}])", 330);
  EXPECT_EQ(resumed["window"], "Main");
  EXPECT_EQ(resumed["timeScale"], 1.0);

  // Down twice from Resume reaches Exit; Enter opens the exit confirmation over the pause.
  const auto leaving = Run(R"([{"at": 0.5, "key": "Return"}, {"at": 4, "key": "Escape"}, {"at": 4.3, "key": "DownArrow"},
                               {"at": 4.4, "key": "DownArrow"}, {"at": 4.5, "key": "DownArrow"}, {"at": 4.7, "key": "Return"}])", 330);
  EXPECT_EQ(leaving["window"], "Exit");
  EXPECT_EQ(leaving["timeScale"], 0.0);
}

TEST_F(UiInputRunTest, LosingTheFocusDuringPlayOpensThePauseWindow) {
  const auto report = Run(R"([{"at": 0.5, "key": "Return"}, {"at": 4, "focus": false}])", 300);
  EXPECT_EQ(report["scene"], 1);
  EXPECT_EQ(report["window"], "Pause");
  EXPECT_EQ(report["timeScale"], 0.0);

  // Back in focus, the game stays paused until the player resumes it.
  const auto back = Run(R"([{"at": 0.5, "key": "Return"}, {"at": 4, "focus": false}, {"at": 4.5, "focus": true}])", 330);
  EXPECT_EQ(back["window"], "Pause");
}

// F12 leaves a PNG in the data folder and says so on the screen for a moment.
TEST_F(UiInputRunTest, AScreenshotSaysItWasSaved) {
  app::Options o = Options();
  o.frames = 100000;
  Start(o);
  ASSERT_TRUE(Frames(5));
  auto* ui = engine::UiModule::Current();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->noteShown(), "");
  run->engine().FindModule<engine::PlatformModule>()->ScreenshotRequested.Invoke();
  ASSERT_TRUE(Frames(1));
  int shots = 0;
  for (const auto& entry : fs::directory_iterator(data))
    shots += entry.path().filename().string().starts_with("screenshot-") && entry.path().extension() == ".png";
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(ui->noteShown(), "Screenshot saved");
  ASSERT_TRUE(Frames(150));
  EXPECT_EQ(ui->noteShown(), "") << "the note goes after a moment";
}
