// The player's stored controls read back: sound entries are taken, each bad one keeps its
// default and is named once; a swap of two keys is no clash.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputModule.h"
#include "game/level/ControlBindings.h"
#include "game/level/ControlSettings.h"

namespace {

using engine::GamepadButton;
using engine::InputAction;
using engine::KeyCode;
using Player::ControlBindings;
using Player::ControlSettings;

// The preference tests write entries through the static Preferences calls, then load them or bind
// on top of them. The input module is part of the set-up because one test also reads the bindings
// in use from engine::Input.
class ControlPreferencesTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The base set-up has to come first, since the module is added to its engine.
    engine->AddModule<engine::InputModule>();
  }
  // Bindings are indexed by the action's numeric value, so the enum's order is also the order of
  // the list.
  static const engine::ActionBinding& Of(const engine::InputBindings& b, InputAction a) {
    return b[static_cast<std::size_t>(a)];
  }
};

TEST_F(ControlPreferencesTest, StoredBindingsAreTakenByNameAndBadOnesKeepTheirDefaults) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stored;
    InputAction action;
    KeyCode key;
    std::size_t warnings;
  };
  // Each row checks one action's key and the total number of warnings. The swap shows that clashes
  // are judged on the final set: D for RollLeft alone would meet RollRight's default, yet with A
  // stored for RollRight both are free and nothing is reported.
  const std::vector<Case> cases = {
      {"a key by name", {{"Bind.Key.RollForward", "I"}}, InputAction::RollForward, KeyCode::I, 0},
      {"a swap of two keys", {{"Bind.Key.RollLeft", "D"}, {"Bind.Key.RollRight", "A"}}, InputAction::RollLeft, KeyCode::D, 0},
      {"an unknown name", {{"Bind.Key.RollLeft", "Banana"}}, InputAction::RollLeft, KeyCode::A, 1},
      {"another action's key", {{"Bind.Key.Restart", "W"}}, InputAction::Restart, KeyCode::R, 1},
      {"another action's arrow", {{"Bind.Key.Restart", "UpArrow"}}, InputAction::Restart, KeyCode::R, 1},
      {"two stored on one key: the first action gives way", {{"Bind.Key.Restart", "P"}, {"Bind.Key.Pause", "P"}},
       InputAction::Pause, KeyCode::Escape, 1},
      {"a menu key", {{"Bind.Key.Pause", "Tab"}}, InputAction::Pause, KeyCode::Escape, 1},
      {"the pause moved off Escape", {{"Bind.Key.Pause", "P"}}, InputAction::Pause, KeyCode::P, 0},
  };
  for (const Case& c : cases) {
    // Entries of the previous row must go first: the "Banana" stored for RollLeft would otherwise
    // still be there in the next row and add a warning to the one expected.
    engine->preferences().DeleteAll();
    for (const auto& [key, value] : c.stored) engine::Preferences::SetString(key, value);
    std::vector<std::string> warnings;
    const engine::InputBindings b = ControlBindings::Load(&warnings);
    EXPECT_EQ(Of(b, c.action).key, c.key) << c.name;
    EXPECT_EQ(warnings.size(), c.warnings) << c.name;
  }
}

TEST_F(ControlPreferencesTest, PadButtonsAreTakenByNameOrNone) {
  engine::Preferences::SetString("Bind.Pad.Restart", "X");
  engine::Preferences::SetString("Bind.Pad.Pause", "None");
  engine::Preferences::SetString("Bind.Pad.Press", "Y");  // the restart's default, now free
  // An integer where a button name belongs: RollLeft stays on DpadLeft, and this is the one
  // warning of the test.
  engine::Preferences::SetInt("Bind.Pad.RollLeft", 3);
  std::vector<std::string> warnings;
  const engine::InputBindings b = ControlBindings::Load(&warnings);
  EXPECT_EQ(Of(b, InputAction::Restart).pad, GamepadButton::X);
  // "None" is a valid choice that leaves the action without a button; it does not fall back to the
  // default.
  EXPECT_EQ(Of(b, InputAction::Pause).pad, std::nullopt);
  EXPECT_EQ(Of(b, InputAction::Press).pad, GamepadButton::Y);
  EXPECT_EQ(Of(b, InputAction::RollLeft).pad, GamepadButton::DpadLeft);
  // Stops the test here on a wrong count, because the next line reads the first element.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"Bind.Pad.RollLeft\""), std::string::npos) << warnings[0];
}

TEST_F(ControlPreferencesTest, BindingRefusesAKeyAnotherActionHoldsAndRestoresTheDefaults) {
  // A refusal comes back as text to show, success as nullopt. RollLeft holds A by default, hence
  // the first answer.
  EXPECT_EQ(ControlBindings::BindKey(InputAction::RollForward, KeyCode::A), "Taken by Roll left");
  EXPECT_EQ(ControlBindings::BindKey(InputAction::RollForward, KeyCode::F11), "Kept for the menus");
  EXPECT_EQ(ControlBindings::BindKey(InputAction::RollForward, KeyCode::I), std::nullopt);
  // An accepted key is both stored by its name and in force at once, with no Load in between.
  EXPECT_EQ(engine::Preferences::GetString("Bind.Key.RollForward"), "I");
  EXPECT_EQ(Of(engine::Input::bindings(), InputAction::RollForward).key, KeyCode::I);
  EXPECT_EQ(ControlBindings::BindPad(InputAction::Restart, GamepadButton::A), "Taken by Press");
  // Restoring removes the stored entry instead of writing the default into it, and resets the
  // bindings in use as well.
  ControlBindings::RestoreDefaults();
  EXPECT_FALSE(engine::Preferences::HasKey("Bind.Key.RollForward"));
  EXPECT_EQ(engine::Input::bindings(), engine::DefaultInputBindings());
}

TEST_F(ControlPreferencesTest, SettingsOutOfRangeOrOfTheWrongTypeKeepTheirDefaults) {
  engine::Preferences::SetInt("Sensitivity", 49);
  engine::Preferences::SetFloat("StickSize", 120.0f);
  engine::Preferences::SetString("DeadZone", "10");
  engine::Preferences::SetInt("OneStick", 2);
  engine::Preferences::SetInt("SwapSticks", 1);
  engine::Preferences::SetInt("Sensitivity", 49);
  std::vector<std::string> warnings;
  const ControlSettings s = ControlSettings::Load(&warnings);
  EXPECT_EQ(s.Sensitivity, 100);
  EXPECT_EQ(s.StickSize, 100);
  EXPECT_EQ(s.DeadZone, 0);
  EXPECT_FALSE(s.OneStick);
  EXPECT_TRUE(s.SwapSticks);
  // One each for Sensitivity and OneStick (right type, value out of range) and for StickSize and
  // DeadZone (wrong type). SwapSticks at 1 is valid and adds none.
  EXPECT_EQ(warnings.size(), 4u);
}

TEST_F(ControlPreferencesTest, TheDefaultsShapeNothingAndTheCurveAndDeadZoneDo) {
  const ControlSettings defaults;
  // Compared exactly, and with -2 among the inputs: the defaults neither round nor clamp.
  for (const engine::Vec2 v : {engine::Vec2(0.3f, -0.7f), engine::Vec2(1, 1), engine::Vec2(-2, 0.01f)}) {
    EXPECT_EQ(defaults.Shape(v), v);
    EXPECT_EQ(defaults.StickValue(v.x), v.x);
  }
  EXPECT_EQ(defaults.Push(), 1.0f);
  ControlSettings s;
  s.Curve = Player::SteeringCurve::Smooth;
  s.InvertForward = true;
  s.DeadZone = 20;
  // Smooth takes 0.5 to 0.25 and the inversion turns only y around. The dead zone of 20 plays no
  // part in Shape; it acts in StickValue.
  EXPECT_EQ(s.Shape({0.5f, 0.5f}), engine::Vec2(0.25f, -0.25f));
  EXPECT_EQ(s.Shape({-1, 1}), engine::Vec2(-1, -1)) << "a full push stays full";
  EXPECT_EQ(s.StickValue(0.2f), 0.0f);
  // Past the dead zone the rest is stretched to the full range with its sign kept: (0.6 - 0.2) /
  // 0.8 = 0.5. So 0.2 gives 0 and 1 still gives 1.
  EXPECT_NEAR(s.StickValue(-0.6f), -0.5f, 1e-6f);
  EXPECT_EQ(s.StickValue(1.0f), 1.0f);
}

}  // namespace
