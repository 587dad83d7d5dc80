// The example scenes under assets/scenes/examples: each one is won by the autopilot on its
// first attempt, and each opens with the same header (what it shows, what to wire, how to
// run it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRunFixture.h"

using namespace runtest;

namespace {

// Makes two test cases from every .scene file in this folder: one reads its header as plain text,
// the other plays the scene to its end and checks the written report. The folder is listed before
// any test body runs, so a new example is covered without a change here. Parameters are bare file
// stems, which File() turns back into paths.
const fs::path kExamples = fs::path(FERROLUNE_SOURCE_ASSETS) / "scenes" / "examples";

std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kExamples))
    if (entry.path().extension() == ".scene") names.push_back(entry.path().stem().string());
  // Directory iteration has no specified order; sorting keeps the order of the tests stable.
  std::sort(names.begin(), names.end());
  return names;
}

class ExampleSceneTest : public GameRunTest, public ::testing::WithParamInterface<std::string> {
 protected:
  fs::path File() const { return kExamples / (GetParam() + ".scene"); }
};

TEST_P(ExampleSceneTest, OpensWithWhatItShowsWhatToWireAndHowToRunIt) {
  std::ifstream in(File());
  std::stringstream text;
  text << in.rdbuf();
  // The header is whatever precedes the first "objects" key. Without that key find gives npos and
  // substr keeps the whole text.
  const std::string head = text.str().substr(0, text.str().find("\"objects\""));
  for (const char* part : {"// Shows: ", "// Wire:  ", "// Run:   build/ferrolune --scene "})
    EXPECT_NE(head.find(part), std::string::npos) << File() << " has no \"" << part << "\" line before its objects";
  // A header copied from another scene passes the loop above but fails here until its path is
  // changed.
  EXPECT_NE(head.find("assets/scenes/examples/" + GetParam() + ".scene"), std::string::npos)
      << File() << ": the run line names another file";
}

TEST_P(ExampleSceneTest, IsWonByTheAutopilotOnItsFirstAttempt) {
  app::Options o = Options();
  o.scene = File().string();
  o.autopilot = true;
  // An upper limit: at 60 frames a second, 7200 frames are two minutes of play.
  o.frames = 7200;
  o.report = data / "report.json";
  Start(o);
  ASSERT_EQ(Play(), 0);
  const auto report = Report();
  EXPECT_EQ(report["result"], "won");
  EXPECT_EQ(report["attempts"], 1);
  EXPECT_GT(report["points"].get<int>(), 0) << "a level needs at least one gem";
}

// "Button and Door" runs as Button_and_Door.
std::string TestName(const ::testing::TestParamInfo<std::string>& param) {
  // Test names may hold only letters, digits and underscores and must be unique, so "A-B.scene"
  // beside "A B.scene" would clash as A_B.
  std::string name = param.param;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleSceneTest, ::testing::ValuesIn(ExampleNames()), TestName);

}  // namespace
