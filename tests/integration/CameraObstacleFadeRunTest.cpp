// Level 2's "Narrow bridge" board stood between the camera and the ball: drawn, the ball shows
// through it while it covers the ball, and the board turns solid again once it no longer does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldText.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/CameraController.h"
#include "game/level/CameraObstacleFade.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"

using namespace runtest;

namespace {

class CameraObstacleFadeTest : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    app::Options o = Options();
    o.level = 2;
    o.frames = 100000;
    o.noRender = false;
    Start(o);
    while (!GUI::Game::GameGUISystem::Instance || System::LoadingSystem::Instance->Loading.CanvasObj->enabled())
      ASSERT_TRUE(run->Frame());
    ASSERT_TRUE(Frames(30));  // the ball settles on the start pad

    // A ball of one colour nothing else in the level has, so its pixels can be counted.
    ball = &Player::PlayerController::Instance->transform();
    auto* look = ball->gameObject().GetComponentInChildren<engine::Renderer>();
    ASSERT_NE(look, nullptr);
    auto magenta = std::make_shared<engine::Material>("unlit");
    magenta->SetColor(engine::Color{1, 0, 1, 1});
    look->SetMaterials({magenta});

    // The rig held still behind the ball, the board halfway between them, facing the camera.
    auto& rig = *Camera::CameraController::Instance;
    rig.SetEnabled(false);
    const engine::Vec3 b = ball->position();
    const engine::Vec3 eye = b + engine::Vec3(0, 2.2f, -4.5f);
    rig.transform().SetPositionAndRotation(eye, engine::math::LookRotation(b - eye));
    fade = rig.gameObject().GetComponentInChildren<Camera::CameraObstacleFade>();
    ASSERT_NE(fade, nullptr);

    engine::GameObject* hints = run->engine().world().Find("Hints");
    ASSERT_NE(hints, nullptr);
    sign = hints->transform().Find("Bridge");
    ASSERT_NE(sign, nullptr) << "Level 2 has its \"Narrow bridge\" board";
    board = sign->Find("Board")->gameObject().GetComponent<engine::Renderer>();
    ASSERT_NE(board, nullptr);
    const engine::Vec3 boardOffset = board->transform().position() - sign->position();
    sign->SetPositionAndRotation((eye + b) * 0.5f - boardOffset, engine::Quat(1, 0, 0, 0));
  }

  // Pixels of the ball's colour in the frame just drawn.
  int BallPixels() {
    auto frame = run->engine().FindModule<engine::RenderModule>()->CaptureFrame();
    EXPECT_NE(frame, nullptr);
    if (!frame) return 0;
    if (const char* png = std::getenv("FERROLUNE_TEST_SHOTS")) frame->WritePng(std::string(png) + "/fade-" + std::to_string(shot++) + ".png");
    int n = 0;
    for (int y = 0; y < frame->height(); ++y)
      for (int x = 0; x < frame->width(); ++x) {
        const engine::Color c = frame->GetPixel(x, y);
        if (c.r > 0.45f && c.b > 0.45f && c.g < 0.6f * std::min(c.r, c.b)) ++n;
      }
    return n;
  }

  engine::Transform* ball = nullptr;
  engine::Transform* sign = nullptr;
  engine::Renderer* board = nullptr;
  Camera::CameraObstacleFade* fade = nullptr;
  int shot = 0;
};

}  // namespace

TEST_F(CameraObstacleFadeTest, TheBallShowsThroughTheBoardThatCoversItAndTheBoardTurnsSolidAfter) {
  // Hidden without the fade: the board alone.
  fade->SetEnabled(false);
  ASSERT_TRUE(Frames(2));
  const int hidden = BallPixels();
  EXPECT_EQ(board->opacity, 1.0f);

  fade->SetEnabled(true);
  ASSERT_TRUE(Frames(3));
  EXPECT_GT(board->opacity, 0.25f) << "it fades, it does not vanish at once";
  EXPECT_LT(board->opacity, 1.0f);
  ASSERT_TRUE(Frames(30));
  EXPECT_FLOAT_EQ(board->opacity, 0.25f);
  EXPECT_FLOAT_EQ(sign->Find("Text")->gameObject().GetComponent<engine::WorldText>()->opacity, 0.25f) << "its text with it";
  const int shown = BallPixels();
  EXPECT_GT(shown, 40) << "the ball shows through the board";
  EXPECT_GT(shown, hidden + 30) << "hidden " << hidden << ", shown " << shown;
  std::printf("ball pixels: %d behind the solid board, %d through the faded one\n", hidden, shown);

  // Moved off the line of sight, the board turns solid again.
  sign->SetPosition(sign->position() + engine::Vec3(6, 0, 0));
  ASSERT_TRUE(Frames(3));
  EXPECT_GT(board->opacity, 0.25f);
  ASSERT_TRUE(Frames(30));
  EXPECT_EQ(board->opacity, 1.0f);
  EXPECT_EQ(fade->fadedCount(), 0u);
}

TEST_F(CameraObstacleFadeTest, TheFloorUnderTheBallAndTheBallItselfNeverFade) {
  // A block the ball sits sunk in, its top at the ball's centre: every line of sight to the
  // ball crosses it, and it holds the point under the ball, so it is floor.
  engine::GameObject& block = run->engine().world().CreateObject("Sunk Floor");
  block.transform().SetPosition(ball->position() - engine::Vec3(0, 1.5f, 0));
  block.transform().SetLocalScale(engine::Vec3(3, 3, 3));
  auto& slab = block.AddComponent<engine::MeshRenderer>();
  slab.mesh = engine::Mesh::Primitive(engine::PrimitiveType::Cube);
  slab.SetMaterials({std::make_shared<engine::Material>("unlit")});
  ASSERT_TRUE(Frames(30));
  EXPECT_EQ(slab.opacity, 1.0f);
  EXPECT_FLOAT_EQ(board->opacity, 0.25f);
  run->engine().world().ForEachObjectOfType<engine::Renderer>([&](engine::Renderer& r) {
    if (&r == board) return;
    const std::string& name = r.gameObject().name();
    if (name == "Start Pad" || r.transform().IsChildOf(*ball)) {
      EXPECT_EQ(r.opacity, 1.0f) << name;
    }
  });
}
