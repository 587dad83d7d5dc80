// The player's control settings through the executable: a prefs.json in the data folder, an
// input script, and the ball's velocity in the report after the script's second of steering.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/cli/RunFixture.h"

namespace {

namespace fs = std::filesystem;

struct Velocity {
  float x = 0, z = 0;
};

class ControlsTest : public clitest::RunTest {
 protected:
  // Level 1 for 4 s at 1/60 s frames with these preferences and this script; the ball's
  // velocity at the end (the script steers from 3 s to 4 s, after the level has settled).
  Velocity Roll(const std::string& prefs, const std::string& script) {
    fs::remove(data / "prefs.json");
    if (!prefs.empty()) clitest::WriteText(data / "prefs.json", prefs);
    clitest::WriteText(root / "script.json", script);
    last = Run({"--level", "1", "--no-render", "--data-dir", data.string(), "--fixed-dt", "0.0166667", "--frames",
                "241", "--input-script", (root / "script.json").string(), "--report", (root / "report.json").string()});
    EXPECT_EQ(last.status, 0) << last.stderrText;
    const auto report = nlohmann::json::parse(clitest::ReadText(root / "report.json"));
    return {report["ball"]["velocity"][0].get<float>(), report["ball"]["velocity"][2].get<float>()};
  }
  static std::string Hold(const std::string& key) {
    return R"([{"at": 3.0, "keydown": ")" + key + R"("}, {"at": 4.0, "keyup": ")" + key + R"("}])";
  }
  // A finger down at (x, y) on the 320 x 180 screen at 3 s, moved to (toX, toY) a frame later.
  static std::string Touch(float x, float y, float toX, float toY) {
    const auto at = [](float t, const char* phase, float px, float py) {
      return "{\"at\": " + std::to_string(t) + ", \"touch\": {\"id\": 0, \"phase\": \"" + phase +
             "\", \"x\": " + std::to_string(px) + ", \"y\": " + std::to_string(py) + "}}";
    };
    return "[" + at(3.0f, "began", x, y) + ", " + at(3.02f, "moved", toX, toY) + "]";
  }
  clitest::Outcome last;
};

TEST_F(ControlsTest, HalfTheSensitivityRollsHalfAsFastAndTwiceTwiceAsFast) {
  const float today = Roll("", Hold("W")).z;
  ASSERT_GT(today, 1.0f);
  EXPECT_NEAR(Roll(R"({"Sensitivity": 100})", Hold("W")).z, today, 1e-6f) << "the default is today's";
  EXPECT_NEAR(Roll(R"({"Sensitivity": 50})", Hold("W")).z / today, 0.5f, 0.05f);
  EXPECT_NEAR(Roll(R"({"Sensitivity": 200})", Hold("W")).z / today, 2.0f, 0.2f);
  EXPECT_LT(Roll(R"({"InvertForward": 1})", Hold("W")).z, -1.0f) << "forward rolls back";
}

TEST_F(ControlsTest, AReboundKeyRollsTheBallAndTheOldKeyNoLongerDoes) {
  const float today = Roll("", Hold("W")).z;
  const std::string rebound = R"({"Bind.Key.RollForward": "I"})";
  EXPECT_NEAR(Roll(rebound, Hold("I")).z, today, 1e-6f);
  EXPECT_NEAR(Roll(rebound, Hold("W")).z, 0.0f, 0.01f);
  EXPECT_NEAR(Roll(rebound, Hold("UpArrow")).z, today, 1e-6f) << "the arrow stays with its action";
}

TEST_F(ControlsTest, FloatingSticksCentreWhereTheTouchBeganAndFixedOnesStayHome) {
  // Right of the left stick's home (its centre lies near x 57 on this screen), held still.
  EXPECT_NEAR(Roll("", Touch(90, 40, 90, 40)).x, 0.0f, 0.01f) << "the stick came to the finger";
  EXPECT_GT(Roll(R"({"TouchSticks": 1})", Touch(90, 40, 90, 40)).x, 0.5f) << "the stick stayed home";
}

TEST_F(ControlsTest, OneStickSteersBothAxes) {
  // Sideways, the one stick steers as the left stick does; that way is the camera's right.
  const Velocity twoSide = Roll("", Touch(60, 60, 100, 60));
  const Velocity oneSide = Roll(R"({"OneStick": 1})", Touch(60, 60, 100, 60));
  const float side = std::hypot(twoSide.x, twoSide.z);
  ASSERT_GT(side, 1.0f);
  EXPECT_NEAR(oneSide.x, twoSide.x, 0.05f);
  EXPECT_NEAR(oneSide.z, twoSide.z, 0.05f);
  // Up the left half: the sideways stick rolls (next to) nothing forward, the one stick does.
  const auto forward = [&](const Velocity& v) { return (twoSide.x * v.z - twoSide.z * v.x) / side; };
  EXPECT_LT(std::abs(forward(Roll("", Touch(60, 60, 60, 100)))), 0.5f);
  EXPECT_GT(forward(Roll(R"({"OneStick": 1})", Touch(60, 60, 60, 100))), 2.0f);
}

TEST_F(ControlsTest, EveryBadEntryIsNamedOnceAndTheGameStaysControllable) {
  const std::string prefs = clitest::ReadText(fs::path(FERROLUNE_TEST_FIXTURES) / ".." / "fuzz" / "corpus" /
                                              "preferences" / "controls.json");
  const float today = Roll("", Hold("W")).z;
  EXPECT_NEAR(Roll(prefs, Hold("W")).z, today, 1e-6f) << "every bad entry kept its default";
  const std::vector<std::string> named = {
      "Sensitivity",       "SteeringCurve",      "DeadZone",         "StickSize",      "OneStick",
      "TouchSticks",       "SwapSticks",         "InvertForward",    "Bind.Key.RollLeft", "Bind.Key.RollRight",
      "Bind.Key.Restart",  "Bind.Key.Pause",     "Bind.Key.Press",   "Bind.Pad.Press", "Bind.Pad.Restart"};
  const std::vector<std::string> lines = last.GameLines();
  EXPECT_EQ(lines.size(), named.size()) << last.stderrText;
  for (const std::string& key : named)
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find("\"" + key + "\"") != std::string::npos; }),
              1)
        << key << " in\n" << last.stderrText;
  // The Escape key still pauses: the pause binding kept its default.
  clitest::WriteText(root / "pause.json", R"([{"at": 3.0, "key": "Escape"}])");
  const auto paused = Run({"--level", "1", "--no-render", "--data-dir", data.string(), "--fixed-dt", "0.0166667",
                           "--frames", "200", "--input-script", (root / "pause.json").string(), "--report",
                           (root / "pause.report.json").string()});
  EXPECT_EQ(paused.status, 0);
  EXPECT_NE(clitest::ReadText(root / "pause.report.json").find("\"window\": \"Pause\""), std::string::npos);
}

TEST_F(ControlsTest, TheRestartKeyRestartsALevelInPlay) {
  clitest::WriteText(root / "restart.json", R"([{"at": 2.0, "keydown": "W"}, {"at": 3.0, "key": "R"}])");
  const auto run = Run({"--level", "1", "--no-render", "--data-dir", data.string(), "--fixed-dt", "0.0166667",
                        "--frames", "300", "--input-script", (root / "restart.json").string(), "--report",
                        (root / "report.json").string()});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const auto report = nlohmann::json::parse(clitest::ReadText(root / "report.json"));
  EXPECT_EQ(report["window"], "Main");
  EXPECT_EQ(report["attempts"], 2) << report.dump();
}

}  // namespace
