/*
 * Plays timed JSON event lists and checks what Input reports frame by frame. Script parses the
 * text and gives it to the input module; each Frame then applies the events whose time has come.
 * The first frame stands at time 0 and each later one 0.1 s further, so an event at 0.3 shows in
 * the fourth. The last two tests skip the module and check the errors of Parse and Load directly.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/ContentError.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace engine::test {
namespace {

// Adds script loading to the input fixture and clears the press handler, which is set through a
// static call, after each test.
class ScriptedInputTest : public InputTest {
 protected:
  // Nothing is read from disk: test.json is only the name Parse uses in its error messages.
  void Script(const char* text) { input_.SetScript(ScriptedInput::Parse(Json::parse(text), "test.json")); }
  // A handler may capture a test's local variables by reference, so it must not stay set once the
  // test body has ended.
  ~ScriptedInputTest() override { Input::SetPressHandler(nullptr); }
};

TEST_F(ScriptedInputTest, TouchPhasesFollowTheScript) {
  Script(R"([
    {"at": 0.0, "touch": {"id": 3, "phase": "began", "x": 300, "y": 200}},
    {"at": 0.1, "touch": {"id": 3, "phase": "moved", "x": 310, "y": 190}},
    {"at": 0.3, "touch": {"id": 3, "phase": "ended", "x": 320, "y": 190}}
  ])");
  struct Expect {
    TouchPhase phase;
    Vec2 position, delta;
  };
  // One row per frame from 0 to 0.3 s. No event falls on 0.2, so the finger stays listed as
  // Stationary with no delta. Deltas count from the frame before: the end at x 320 after 310 gives
  // 10.
  const std::vector<Expect> frames = {
      {TouchPhase::Began, {300, 200}, {0, 0}},
      {TouchPhase::Moved, {310, 190}, {10, -10}},
      {TouchPhase::Stationary, {310, 190}, {0, 0}},
      {TouchPhase::Ended, {320, 190}, {10, 0}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    Frame();
    // Stops the test here if there is no touch, because GetTouch(0) below needs one.
    ASSERT_EQ(Input::touchCount(), 1) << "frame " << i;
    const Touch& t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, frames[i].phase) << "frame " << i;
    EXPECT_EQ(t.position, frames[i].position) << "frame " << i;
    EXPECT_EQ(t.deltaPosition, frames[i].delta) << "frame " << i;
  }
  // An ended touch is still listed in the frame it ends and is gone only in the next.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(input_.script()->finished());
}

TEST_F(ScriptedInputTest, ClickPressesTheMouseForOneFrame) {
  // One click event yields both press and release: Began and button down in the second frame,
  // Ended and button up in the third. It shows up as a touch as well as a mouse button.
  Script(R"([{"at": 0.1, "click": {"x": 960, "y": 540}}])");
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(960, 540));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptedInputTest, KeyIsDownOneFrameAndUpTheNext) {
  Script(R"([{"at": 0, "key": "Escape"}, {"at": 1.0, "key": "Escape"}])");
  int backs = 0;
  // Searches for the presses instead of counting on exact frames. The 15 rounds run past the
  // second press at 1.0 s, and the extra frame inside the branch checks the release that follows
  // each press.
  for (int frame = 0; frame < 15; ++frame) {
    Frame();
    if (Input::backKeyDown()) {
      ++backs;
      EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
      Frame();
      EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
      EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
      EXPECT_FALSE(Input::backKeyDown());
    }
  }
  EXPECT_EQ(backs, 2);
}

// keydown / keyup hold a key as a player does: the axis ramps up while it is held and is
// back at 0 within 0.05 s of the keyup; a held key is not let go by the next frame.
TEST_F(ScriptedInputTest, KeydownHoldsAKeyUntilItsKeyupThroughTheRamp) {
  Script(R"([{"at": 0, "keydown": "RightArrow"}, {"at": 0.5, "keyup": "RightArrow"}])");
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
  // These are the frames at 0.1 to 0.4 s, in which the script has no event. The ramp goes 0.6, 0.9
  // and then stays at 1.
  for (int frame = 1; frame < 5; ++frame) {
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow)) << frame;
  }
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-5f);
  Frame();  // 0.5 s: the keyup
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
  // Exactly 0 in the frame of the keyup itself, as a frame of 0.1 s is longer than the fall takes.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

// A pad button is down for one frame; B is the back key, the d-pad steers like the arrows.
TEST_F(ScriptedInputTest, PadButtonsAreDownOneFrameAndBIsTheBackKey) {
  // The presses sit one frame apart, so the release of one button falls in the same frame as the
  // press of the next. That is why A is up while B is down in the second frame.
  Script(R"([{"at": 0, "pad": "A"}, {"at": 0.1, "pad": "B"}, {"at": 0.2, "pad": "DPadLeft"}])");
  Frame();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
  EXPECT_FALSE(Input::backKeyDown());
  Frame();
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::B));
  EXPECT_TRUE(Input::backKeyDown());
  Frame();
  EXPECT_FALSE(Input::backKeyDown());
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  Frame();
  EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::DpadLeft));
}

// Losing the focus lets go of what was held, as a real window's does.
TEST_F(ScriptedInputTest, FocusEventsSetTheWindowsFocusAndLetGoOfHeldInput) {
  // The script never ends the touch itself, so only the loss of focus can let go of it.
  Script(R"([
    {"at": 0, "touch": {"id": 0, "phase": "began", "x": 10, "y": 10}},
    {"at": 0.1, "focus": false},
    {"at": 0.3, "focus": true}
  ])");
  Frame();
  EXPECT_TRUE(Application::isFocused());
  Frame();
  EXPECT_FALSE(Application::isFocused());
  ASSERT_EQ(Input::touchCount(), 1);
  // Canceled, not Ended, so that game code can tell a touch cut short from a finger that was
  // lifted. It is still listed for this one frame.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // Two frames, because the focus comes back at 0.3 s and nothing happens at 0.2.
  Frame();
  Frame();
  EXPECT_TRUE(Application::isFocused());
}

TEST_F(ScriptedInputTest, AxisIsHeldUntilChangedAndNullHandsItBack) {
  Script(R"([
    {"at": 0, "axis": "Vertical", "value": 1},
    {"at": 0.2, "axis": "Vertical", "value": -0.5},
    {"at": 0.4, "axis": "Vertical", "value": null}
  ])");
  // One value per frame, each event lasting two. Scripted values apply at once without the key
  // ramp, and after the null the axis reads 0 because no key is held.
  const float expected[] = {1, 1, -0.5f, -0.5f, 0, 0};
  for (float e : expected) {
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), e);
  }
}

TEST_F(ScriptedInputTest, PressGoesToTheHandlerAndMissingButtonsAreReported) {
  std::vector<std::string> pressed;
  // The return value tells whether the button was found. A false puts the name into
  // unresolvedPresses, and the script goes on without an exception.
  Input::SetPressHandler([&](const std::string& name) {
    pressed.push_back(name);
    return name == "ButtonResume";
  });
  Script(R"([{"at": 0, "press": "ButtonResume"}, {"at": 0.1, "press": "ButtonNowhere"}])");
  Frame();
  EXPECT_EQ(pressed, std::vector<std::string>{"ButtonResume"});
  Frame();
  // The handler was asked about the missing button too; it is reported only after the handler has
  // turned it down.
  EXPECT_EQ(pressed.size(), 2u);
  EXPECT_EQ(input_.unresolvedPresses(), std::vector<std::string>{"ButtonNowhere"});
}

TEST_F(ScriptedInputTest, EventsRunInTimeOrder) {
  // Listed with the later event first. The second frame must already see -1 from 0.1 s, and the
  // third 1 from 0.2 s.
  Script(R"([{"at": 0.2, "axis": "Horizontal", "value": 1}, {"at": 0.1, "axis": "Horizontal", "value": -1}])");
  Frame();
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

// Each broken script must throw a ContentError whose text holds both the given file name and a
// phrase that points at the mistake. Rewording a message in the parser therefore means changing
// the phrase here.
TEST(ScriptedInputErrors, BrokenScriptsNameTheFileAndTheEvent) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  // Events are counted from 0: in the second row the first event is valid, and the faulty one
  // after it is reported as event 1.
  const Case cases[] = {
      {R"({"at": 0})", "list of events"},
      {R"([{"at": 0, "key": "Escape"}, {"at": 1, "jump": true}])", "event 1"},
      {R"([{"at": 0, "jump": true}])", "unknown event kind"},
      {R"([{"key": "Escape"}])", "missing \"at\""},
      {R"([{"at": "soon", "key": "Escape"}])", "expected a number"},
      {R"([{"at": -1, "key": "Escape"}])", "negative"},
      {R"([{"at": 0}])", "missing the event"},
      {R"([{"at": 0, "key": "Escape", "click": {"x": 1, "y": 2}}])", "one kind"},
      {R"([{"at": 0, "key": "Esc"}])", "unknown key"},
      {R"([{"at": 0, "key": 27}])", "expected a key name"},
      {R"([{"at": 0, "keydown": "Right"}])", "unknown key"},
      {R"([{"at": 0, "keyup": true}])", "expected a key name"},
      {R"([{"at": 0, "axis": "Sideways", "value": 1}])", "unknown axis"},
      {R"([{"at": 0, "axis": "Vertical"}])", "missing \"value\""},
      {R"([{"at": 0, "axis": "Vertical", "value": "up"}])", "expected a number"},
      {R"([{"at": 0, "touch": {"id": 0, "phase": "lifted", "x": 1, "y": 2}}])", "unknown phase"},
      {R"([{"at": 0, "touch": {"id": 0.5, "phase": "began", "x": 1, "y": 2}}])", "whole number"},
      {R"([{"at": 0, "touch": {"id": 0, "phase": "began", "x": 1}}])", "missing \"y\""},
      {R"([{"at": 0, "click": {"x": 1, "y": 2, "z": 3}}])", "unknown field"},
      {R"([{"at": 0, "press": ""}])", "button object name"},
      {R"([{"at": 0, "pad": "Triangle"}])", "unknown gamepad button"},
      {R"([{"at": 0, "pad": 1}])", "gamepad button name"},
      {R"([{"at": 0, "focus": "no"}])", "true or false"},
      {R"(["Escape"])", "expected an object"},
  };
  for (const Case& c : cases) {
    try {
      ScriptedInput::Parse(Json::parse(c.json), "scripts/run.json");
      // Reached only if Parse accepted the script. It records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("scripts/run.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
    }
  }
}

TEST(ScriptedInputErrors, FileThatIsNotJsonOrMissing) {
  const auto dir = std::filesystem::temp_directory_path() / "ferrolune_input_script_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "broken.json";
  // The unnamed stream closes at the end of the statement, so the text is on disk before Load
  // opens the file. The JSON breaks off in the middle of an event.
  std::ofstream(file) << "[{\"at\": 0, \"key\": ";
  // Broken JSON and a missing file must both arrive as ContentError, so a caller has one type to
  // catch.
  EXPECT_THROW(ScriptedInput::Load(file), ContentError);
  EXPECT_THROW(ScriptedInput::Load(dir / "missing.json"), ContentError);

  // Opening the file again replaces the broken text. Load must skip the comment line ahead of the
  // list.
  std::ofstream(file) << "// comments are allowed\n[{\"at\": 0.5, \"key\": \"Space\"}]";
  const ScriptedInput script = ScriptedInput::Load(file);
  ASSERT_EQ(script.events().size(), 1u);
  EXPECT_EQ(script.events()[0].key, KeyCode::Space);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
