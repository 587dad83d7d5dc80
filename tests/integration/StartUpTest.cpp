// How a run starts: --headless --no-render runs the game without a GL context (asks that need
// drawing are refused on the command line), and the saved graphics settings apply at once.

#include <gtest/gtest.h>

#include "GameRunFixture.h"
#include "app/CommandLine.h"
#include "engine/core/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"

using namespace runtest;

namespace {

// The last case gives the same options in another order and expects the same message, so the
// parser may judge the combination only once it has read all the arguments.
TEST(NoRenderOptions, NeedHeadlessAndRefuseScreenshots) {
  EXPECT_TRUE(app::ParseCommandLine({"--headless", "--no-render"}).noRender);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--no-render"}, "--no-render needs --headless"},
      {{"--headless", "--no-render", "--screenshot", "a.png"}, "--screenshot needs drawing"},
      {{"--screenshot", "a.png", "--no-render", "--headless"}, "--screenshot needs drawing"},
  };
  for (const Case& c : cases) {
    try {
      app::ParseCommandLine(c.args);
      // Reached only when the parser did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const app::UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(GameRunTest, ANoRenderRunHasNoGLAndStillPlays) {
  app::Options o = Options();
  // The fixture's options already ask for no drawing; the test would prove nothing otherwise.
  ASSERT_TRUE(o.noRender);
  o.level = 1;
  o.frames = 300;
  Start(o);
  auto* render = run->engine().FindModule<engine::RenderModule>();
  ASSERT_NE(render, nullptr);
  // The module is still registered without drawing, but in its null form, so code that looks it up
  // finds it.
  EXPECT_TRUE(render->IsNull());
  EXPECT_EQ(Play(), 0);
  EXPECT_EQ(run->engine().clock().frameCount, 300);
}

}  // namespace

namespace {

TEST_F(GameRunTest, TheSavedPresetAndRenderScaleApplyAtStartUp) {
  // Quality settings are static and outlive a run, so the test starts from a known state and puts
  // it back at the end.
  engine::QualitySettings::Configure({});
  engine::QualitySettings::SetQualityLevel(0);
  {
    // This run exists only while the preferences are written, and is gone before the second one
    // starts.
    app::GameRun first(Options());
    engine::Preferences::SetInt("Preset", 2);
    engine::Preferences::SetFloat("RenderScale", 0.5f);
    ASSERT_TRUE(engine::Preferences::Save());
  }
  // Moves both values away from the saved ones, so that 2 and 0.5 can only come from the start-up.
  engine::QualitySettings::SetQualityLevel(0);
  engine::QualitySettings::SetRenderScaleAll(1);
  Start(Options());
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(), 0.5f);
  run.reset();
  engine::QualitySettings::Configure({});
  engine::QualitySettings::SetQualityLevel(0);
}

}  // namespace
