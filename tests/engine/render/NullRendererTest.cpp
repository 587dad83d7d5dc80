// The renderer without GL, and the camera's projections (no pixels needed).

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/platform/Screen.h"

namespace rendertest {
namespace {

using engine::Vec3;

TEST(NullRenderer, KeepsTheApiAndDrawsNothing) {
  engine::Engine e(FixtureOptions());
  auto& render = engine::CreateRenderer(e, nullptr);
  EXPECT_TRUE(render.IsNull());
  int painted = 0;
  render.AddOverlayPainter([&](engine::Overlay& o) {
    ++painted;
    o.AddQuad({0, 0, 10, 10}, engine::Color::White());
  });
  auto& cam = e.world().CreateObject("Camera").AddComponent<engine::Camera>();
  e.RunFrame(0.02f);
  cam.Render();
  EXPECT_EQ(painted, 1) << "painters still run, so UI state stays the same with or without pixels";
  EXPECT_TRUE(render.overlay().draws().empty()) << "the overlay is cleared every frame";
  EXPECT_EQ(render.framesRendered(), 1);
  EXPECT_FALSE(render.SaveScreenshot(std::filesystem::temp_directory_path() / "ferrolune-null.png"));
  EXPECT_FALSE(render.CaptureFrame());
  // Scene types are registered by CreateRenderer.
  EXPECT_TRUE(e.registry().Find("MeshRenderer"));
  EXPECT_TRUE(e.registry().Find("Camera"));
}

class CameraMath : public ::testing::Test {
 protected:
  void SetUp() override { engine::Screen::Set(800, 600); }
  engine::Engine e{FixtureOptions()};
};

TEST_F(CameraMath, WorldPointsProjectToPixelsAndBack) {
  auto& go = e.world().CreateObject("Camera");
  go.transform().SetPosition({1, 2, -10});
  go.transform().SetEulerAngles({0, 30, 0});
  auto& cam = go.AddComponent<engine::Camera>();

  const Vec3 ahead = go.transform().position() + go.transform().forward() * 7.0f;
  const Vec3 s = cam.WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 400, 1e-2f);
  EXPECT_NEAR(s.y, 300, 1e-2f);
  EXPECT_NEAR(s.z, 7, 1e-4f);
  // Right of the camera reads right on the screen, up reads up (origin lower left).
  EXPECT_GT(cam.WorldToScreenPoint(ahead + go.transform().right()).x, 400);
  EXPECT_GT(cam.WorldToScreenPoint(ahead + go.transform().up()).y, 300);

  for (const Vec3& p : {Vec3(3, 1, 4), Vec3(-2, 5, 0), Vec3(1, 2, 30)}) {
    const Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
    EXPECT_NEAR(glm::length(back - p), 0, 1e-3f);
  }
}

TEST_F(CameraMath, RenderTextureTargetsSetTheAspect) {
  auto& cam = e.world().CreateObject("Camera").AddComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(cam.aspect(), 800.0f / 600.0f);
  cam.targetTexture = std::make_shared<engine::RenderTexture>(64, 128);
  EXPECT_EQ(cam.pixelWidth(), 64);
  EXPECT_FLOAT_EQ(cam.aspect(), 0.5f);
  EXPECT_TRUE(cam.CullsLayer(3) == false);
  cam.cullingMask = ~(1u << 3);
  EXPECT_TRUE(cam.CullsLayer(3));
}

// A portrait view keeps the width of a square one: a point at the square view's side edge
// sits on the portrait view's side edge too, and projects back to where it was.
TEST_F(CameraMath, PortraitViewsWidenToKeepTheSidesInView) {
  auto& cam = e.world().CreateObject("Camera").AddComponent<engine::Camera>();
  cam.fieldOfView = 50;
  EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), 50) << "landscape: as authored";
  engine::Screen::Set(720, 1280);
  const float halfWidth = std::tan(glm::radians(25.0f));  // at distance 1, the square view's half width
  const Vec3 edge{halfWidth * 10, 0, 10};
  EXPECT_NEAR(cam.WorldToScreenPoint(edge).x, 720, 0.5f);
  EXPECT_NEAR(glm::length(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(edge)) - edge), 0, 1e-3f);
  cam.fitAspect = 0;
  EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), 50) << "switched off";
}

TEST_F(CameraMath, MainIsTheEnabledCameraTaggedMainCamera) {
  auto& other = e.world().CreateObject("Other").AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), &other);
  auto& go = e.world().CreateObject("Main");
  go.SetTag("MainCamera");
  auto& main = go.AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), &main);
  main.SetEnabled(false);
  EXPECT_EQ(engine::Camera::main(), &other);
}

}  // namespace
}  // namespace rendertest
