// Level 1's camera cut at the bridge, played with "forward" held all the way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "game/ingame/CutLetterbox.h"
#include "game/level/CameraSwitcher.h"
#include "game/level/PlayerController.h"

using namespace runtest;

TEST_F(GameRunTest, TheBallStandsStillWhileTheCutShowsThenRollsOnAsItWas) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 3600;
  o.inputScript = Script(R"([{"at": 0, "axis": "Vertical", "value": 1}])");
  Start(o);
  while (!Player::PlayerController::Instance) ASSERT_TRUE(run->Frame());
  auto& ball = *Player::PlayerController::Instance;
  auto* switcher = run->engine().world().FindObjectOfType<Camera::CameraSwitcher>();
  ASSERT_NE(switcher, nullptr);
  ASSERT_FALSE(switcher->Cameras.empty());
  const engine::GameObject& cut = switcher->Cameras[0].TargetCamera->gameObject();

  engine::Vec3 before(0);
  while (!cut.activeSelf()) {
    before = ball.body().velocity();
    ASSERT_TRUE(run->Frame()) << "the ball never reached the bridge";
    ASSERT_EQ(run->session().result(), app::AttemptResult::None);
  }
  ASSERT_GT(before.z, 3.0f) << "the ball was rolling at speed";

  const engine::Vec3 stoppedAt = ball.transform().position();
  int frames = 0;
  while (cut.activeSelf()) {
    EXPECT_LT(glm::length(ball.transform().position() - stoppedAt), 1e-3f) << "frame " << frames;
    EXPECT_EQ(ball.body().velocity(), engine::Vec3(0)) << "frame " << frames;
    ASSERT_TRUE(run->Frame());
    ++frames;
  }
  EXPECT_NEAR(frames, 2.5 * 60, 2) << "the cut lasts its 2.5 s";
  EXPECT_EQ(run->session().result(), app::AttemptResult::None) << "nothing is won behind the cut";
  // Given back as it was when the cut began, one physics step of steering at most before it.
  EXPECT_LT(glm::length(ball.body().velocity() - before), 0.3f);

  // Rolls on over the bridge; holding "forward" alone no longer wins the level.
  const float z = ball.transform().position().z;
  for (int i = 0; i < 120 && ball.transform().position().z < z + 5; ++i) ASSERT_TRUE(run->Frame());
  EXPECT_GT(ball.transform().position().z, z + 5);
}

// The cut reads as a cut: bars slide in at the top and the bottom of the picture while it shows,
// and out again after.
TEST_F(GameRunTest, ACutSlidesLetterboxBarsInAndOut) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 3600;
  o.noRender = false;
  o.inputScript = Script(R"([{"at": 0, "axis": "Vertical", "value": 1}])");
  Start(o);
  while (!Player::PlayerController::Instance) ASSERT_TRUE(run->Frame());
  auto* switcher = run->engine().world().FindObjectOfType<Camera::CameraSwitcher>();
  ASSERT_NE(switcher, nullptr);
  const engine::GameObject& cut = switcher->Cameras[0].TargetCamera->gameObject();
  auto& bars = *GUI::Game::CutLetterbox::Instance;
  while (!cut.activeSelf()) {
    ASSERT_EQ(bars.shown(), 0.0f);
    ASSERT_TRUE(run->Frame()) << "the ball never reached the bridge";
  }

  // Rows of the frame in the bars' colour, counted from the top and from the bottom.
  auto barRows = [this](bool fromTop) {
    auto frame = run->engine().FindModule<engine::RenderModule>()->CaptureFrame();
    if (!frame) return -1;
    int rows = 0;
    for (int i = 0; i < frame->height(); ++i, ++rows) {
      const int y = fromTop ? frame->height() - 1 - i : i;
      bool bar = true;
      for (int x = 0; x < frame->width() && bar; x += 7) {
        const engine::Color c = frame->GetPixel(x, y);
        bar = std::abs(c.r - 19 / 255.0f) < 0.03f && std::abs(c.g - 36 / 255.0f) < 0.03f && std::abs(c.b - 58 / 255.0f) < 0.03f;
      }
      if (!bar) break;
    }
    return rows;
  };
  auto shot = [this](const char* name) {
    if (const char* dir = std::getenv("FERROLUNE_TEST_SHOTS"))
      run->engine().FindModule<engine::RenderModule>()->SaveScreenshot(std::string(dir) + "/" + name);
  };

  ASSERT_TRUE(Frames(3));
  EXPECT_GT(bars.shown(), 0.0f);
  EXPECT_LT(bars.shown(), 1.0f) << "they slide in, they do not pop";
  ASSERT_TRUE(Frames(40));
  EXPECT_EQ(bars.shown(), 1.0f);
  shot("cut-bars.png");
  // 172 of 1080 canvas units at 320 x 180: about 28 rows each.
  EXPECT_GE(barRows(true), 24);
  EXPECT_GE(barRows(false), 24);
  EXPECT_LE(barRows(true), 32);

  while (cut.activeSelf()) ASSERT_TRUE(run->Frame());
  ASSERT_TRUE(Frames(3));
  EXPECT_GT(bars.shown(), 0.0f) << "they slide out";
  ASSERT_TRUE(Frames(40));
  EXPECT_EQ(bars.shown(), 0.0f);
  shot("cut-after.png");
  EXPECT_EQ(barRows(true), 0);
  EXPECT_EQ(barRows(false), 0);
}
