// Whole runs driven the way players without a mouse drive them: the keyboard, the gamepad,
// and a window that loses its focus.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "GameRunFixture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModule.h"
#include "game/level/PlayerController.h"

using namespace runtest;

namespace {

struct Driven {
  const char* what;
  const char* script;
};

class UiInputRunTest : public GameRunTest {
 protected:
  engine::OrderedJson Run(const char* script, int frames, int width = 320, int height = 180) {
    app::Options o = Options();
    o.width = width;
    o.height = height;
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
// the focus starts on the menu's first button (Play), Enter / A press it and then the level
// select's first level, Escape / B pause.
TEST_F(UiInputRunTest, KeysAloneOrPadButtonsAloneStartALevelAndPauseIt) {
  const Driven runs[] = {
      {"keyboard", R"([{"at": 0.5, "key": "Return"}, {"at": 1.5, "key": "Return"}, {"at": 5.5, "key": "Escape"}])"},
      {"gamepad", R"([{"at": 0.5, "pad": "A"}, {"at": 1.5, "pad": "A"}, {"at": 5.5, "pad": "B"}])"},
  };
  for (const Driven& r : runs) {
    SCOPED_TRACE(r.what);
    const auto report = Run(r.script, 390);
    EXPECT_EQ(report["scene"], 1);
    EXPECT_EQ(report["window"], "Pause");
    EXPECT_EQ(report["timeScale"], 0.0);
  }
}

// Into Level 1 the same way, then the keys work the pause window.
constexpr const char* kIntoLevel1 = R"({"at": 0.5, "key": "Return"}, {"at": 2.5, "key": "DownArrow"}, {"at": 2.7, "key": "Return"})";

std::string IntoLevel1Then(const std::string& events) { return std::string("[") + kIntoLevel1 + ", " + events + "]"; }

// The focus starts on Resume, Enter resumes; Down twice reaches Exit, whose Enter opens the
// exit confirmation over the pause.
TEST_F(UiInputRunTest, ThePauseWindowAnswersTheKeys) {
  const auto resumed = Run(R"([{"at": 0.5, "key": "Return"}, {"at": 1.5, "key": "Return"}, {"at": 5.5, "key": "Escape"},
                               {"at": 6, "key": "Return"}])", 420);
  EXPECT_EQ(resumed["window"], "Main");
  EXPECT_EQ(resumed["timeScale"], 1.0);

  // Down twice from Resume reaches Exit; Enter opens the exit confirmation over the pause.
  const auto leaving = Run(R"([{"at": 0.5, "key": "Return"}, {"at": 1.5, "key": "Return"}, {"at": 5.5, "key": "Escape"},
                               {"at": 5.8, "key": "DownArrow"}, {"at": 5.9, "key": "DownArrow"}, {"at": 6, "key": "DownArrow"},
                               {"at": 6.2, "key": "Return"}])", 420);
  EXPECT_EQ(leaving["window"], "Exit");
  EXPECT_EQ(leaving["timeScale"], 0.0);
}

TEST_F(UiInputRunTest, LosingTheFocusDuringPlayOpensThePauseWindow) {
  const auto report = Run(R"([{"at": 0.5, "key": "Return"}, {"at": 1.5, "key": "Return"}, {"at": 5.5, "focus": false}])", 390);
  EXPECT_EQ(report["scene"], 1);
  EXPECT_EQ(report["window"], "Pause");
  EXPECT_EQ(report["timeScale"], 0.0);

  // Back in focus, the game stays paused until the player resumes it.
  const auto back = Run(R"([{"at": 0.5, "key": "Return"}, {"at": 1.5, "key": "Return"}, {"at": 5.5, "focus": false},
                           {"at": 6, "focus": true}])", 420);
  EXPECT_EQ(back["window"], "Pause");
}

// F12 leaves a PNG in the data folder and says so on the screen for a moment.
TEST_F(UiInputRunTest, AScreenshotSaysItWasSaved) {
  app::Options o = Options();
  o.noRender = false;
  o.frames = 100000;
  o.inputScript = Script(R"([{"at": 0.5, "key": "F12"}])");
  Start(o);
  ASSERT_TRUE(Frames(5));
  auto* ui = engine::UiModule::Current();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->noteShown(), "");
  ASSERT_TRUE(Frames(35));  // the frame after the key is the one written
  int shots = 0;
  for (const auto& entry : fs::directory_iterator(data))
    shots += entry.path().filename().string().starts_with("screenshot-") && entry.path().extension() == ".png";
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(ui->noteShown(), "Screenshot saved");
  ASSERT_TRUE(Frames(150));
  EXPECT_EQ(ui->noteShown(), "") << "the note goes after a moment";
}

// After a win the keys go on to the next level: the focus starts on its button.
TEST_F(UiInputRunTest, AfterAWinTheFocusIsOnTheNextLevelButton) {
  app::Options o = Options();
  o.level = 1;
  o.autopilot = true;
  o.frames = 100000;
  o.inputScript = Script(R"([{"at": 0, "key": "Tab"}])");  // a key player
  Start(o);
  while (!Player::PlayerController::Instance || !Player::PlayerController::Instance->HasWon) ASSERT_TRUE(run->Frame());
  ASSERT_TRUE(Frames(30));
  auto* ui = engine::UiModule::Current();
  ASSERT_NE(ui->navigation().focused(), nullptr);
  EXPECT_EQ(ui->navigation().focused()->gameObject().name(), "ButtonNextLevel");
}
