// Reduced motion, as a player who asked for it plays: the view never shakes, a camera cut is a
// short cross-fade over the follow view instead of a jump, the menu's windows and the loading
// cover appear instead of bouncing or sliding in, and every level is still won.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ingame/CutLetterbox.h"
#include "game/level/CameraController.h"
#include "game/level/CameraShake.h"
#include "game/level/CameraSwitcher.h"
#include "game/level/CutCrossFade.h"
#include "game/level/PlayerController.h"
#include "game/menu/MenuSystem.h"
#include "game/progress/LoadingSystem.h"

using namespace runtest;

namespace {

class ReducedMotionTest : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    std::ofstream(data / "prefs.json") << "{\"ReducedMotion\": 1}\n";
  }
  // The cut's picture over the screen while a cross-fade shows; null otherwise.
  engine::RawImage* CrossFadePicture() {
    for (engine::Transform* root : run->engine().world().Roots())
      if (root->gameObject().name() == "CutCrossFade")
        if (auto* picture = root->gameObject().GetComponentInChildren<engine::RawImage>()) return picture;
    return nullptr;
  }
};

class ReducedMotionLevelTest : public ReducedMotionTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(ReducedMotionLevelTest, TheAutopilotWinsWithAViewThatNeverShakesNorJumps) {
  app::Options o = Options();
  o.level = GetParam();
  o.autopilot = true;
  o.frames = 300 * 60;
  o.report = data / "report.json";
  Start(o);
  engine::Ref<Camera::CameraShake> shaker;
  float trauma = 0;
  int followOff = 0, fading = 0;
  while (run->Frame()) {
    if (!shaker) shaker = run->engine().world().FindObjectOfType<Camera::CameraShake>();
    if (shaker) {
      trauma = std::max(trauma, shaker->trauma());
      EXPECT_EQ(shaker->transform().localPosition(), engine::Vec3(0));
    }
    if (const auto& follow = Camera::CameraController::Instance; follow && !follow->gameObject().activeSelf()) ++followOff;
    if (CrossFadePicture()) ++fading;
  }
  ASSERT_EQ(run->Finish(), 0) << run->error();
  EXPECT_EQ(Report()["result"], "won") << "level " << GetParam() << " is not won with reduced motion";
  EXPECT_EQ(trauma, 0.0f) << "the view was shaken";
  EXPECT_EQ(followOff, 0) << "the follow view was cut away from";
  // A cut lasts one second at most: no run holds the picture longer than its cuts allow.
  EXPECT_LE(fading, 3 * (60 + 1));
}
INSTANTIATE_TEST_SUITE_P(Levels, ReducedMotionLevelTest, ::testing::Range(1, BuildLevelCount() + 1),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

// Level 1's cut at the bridge: one second, fading in over the follow view and out again, the bars
// fading at their full height; the ball stands still meanwhile and rolls on after.
TEST_F(ReducedMotionTest, ACutCrossFadesOverTheFollowViewForOneSecond) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 3600;
  o.noRender = false;
  o.inputScript = Script(R"([{"at": 0, "axis": "Vertical", "value": 1}])");
  Start(o);
  while (!Player::PlayerController::Instance) ASSERT_TRUE(run->Frame());
  auto* switcher = run->engine().world().FindObjectOfType<Camera::CameraSwitcher>();
  ASSERT_NE(switcher, nullptr);
  engine::Camera& cutCamera = *switcher->Cameras[0].TargetCamera;
  while (!cutCamera.gameObject().activeSelf()) ASSERT_TRUE(run->Frame()) << "the ball never reached the bridge";
  auto& bars = *GUI::Game::CutLetterbox::Instance;
  auto shot = [this](const std::string& name) {
    if (const char* dir = std::getenv("FERROLUNE_TEST_SHOTS"))
      run->engine().FindModule<engine::RenderModule>()->SaveScreenshot(std::string(dir) + "/" + name);
  };

  std::vector<float> opacity;
  int frames = 0;
  while (cutCamera.gameObject().activeSelf()) {
    const engine::RawImage* picture = CrossFadePicture();
    ASSERT_NE(picture, nullptr) << "frame " << frames;
    EXPECT_EQ(picture->texture, cutCamera.targetTexture) << "the cut draws into the picture";
    ASSERT_TRUE(Camera::CameraController::Instance->gameObject().activeSelf()) << "the follow view stays under it";
    opacity.push_back(picture->color.a);
    if (frames == 5) shot("rm-cut-fading.png");
    if (frames == 30) {
      shot("rm-cut-held.png");
      EXPECT_EQ(bars.shown(), 1.0f);
      auto* look = bars.BarTop->gameObject().GetComponent<engine::Image>();
      EXPECT_EQ(bars.BarTop->rect().height, bars.Height) << "the bars do not slide";
      EXPECT_GT(look->color.a, 0.9f);
    }
    ASSERT_TRUE(run->Frame());
    ++frames;
  }
  EXPECT_NEAR(frames, Camera::CameraSwitcher::REDUCED_MOTION_CUT * 60, 2) << "the cut is shortened to a second";
  ASSERT_GT(opacity.size(), 30u);
  EXPECT_LT(opacity[1], 0.5f) << "it fades in, it does not jump";
  EXPECT_EQ(opacity[30], 1.0f);
  EXPECT_LT(opacity.back(), 0.5f) << "and fades out";
  EXPECT_EQ(CrossFadePicture(), nullptr);
  EXPECT_EQ(cutCamera.targetTexture, nullptr) << "the cut camera draws to the screen again";
  const engine::Vec3 at = Player::PlayerController::Instance->transform().position();
  ASSERT_TRUE(Frames(60));
  EXPECT_GT(glm::length(Player::PlayerController::Instance->transform().position() - at), 1.0f) << "the ball rolls on";
}

// The main window is at rest from the first frame and a window opened is in place at the next;
// the loading cover stands over the screen at once and goes at once when the level is up.
TEST_F(ReducedMotionTest, MenuWindowsAndTheLoadingCoverAppearInsteadOfSliding) {
  app::Options o = Options();
  o.frames = 600;
  o.inputScript = Script(R"([{"at": 1.0, "press": "ButtonSettings"}])");
  Start(o);
  ASSERT_TRUE(Frames(2));
  auto& menu = *GUI::Menu::MenuSystem::Instance;
  EXPECT_EQ(menu.Main.Base->transform().localPosition(), engine::Vec3(0)) << "no bouncing entrance";
  while (menu.CurrentActiveWindow != GUI::Menu::MenuSystem::Window::Settings) ASSERT_TRUE(run->Frame());
  ASSERT_TRUE(Frames(2));
  EXPECT_EQ(menu.Settings.Base->transform().localPosition(), engine::Vec3(0));
  EXPECT_FALSE(menu.Main.CanvasObj->enabled());

  auto& loading = *System::LoadingSystem::Instance;
  loading.LoadScene(1);
  ASSERT_TRUE(Frames(2));
  EXPECT_TRUE(loading.Loading.CanvasObj->enabled());
  EXPECT_EQ(loading.Loading.Base->transform().localPosition(), engine::Vec3(0)) << "the cover does not slide in";
  while (!Player::PlayerController::Instance) ASSERT_TRUE(run->Frame());
  ASSERT_TRUE(Frames(2));
  EXPECT_FALSE(loading.Loading.CanvasObj->enabled()) << "nor out";
}
