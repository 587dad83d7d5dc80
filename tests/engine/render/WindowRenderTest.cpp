// Frames drawn into a real window; skipped where no display can be reached.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "RenderFixture.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"

namespace rendertest {
namespace {

TEST(WindowRender, AFullScaleFrameWithoutEffectsIsDrawnStraightIntoTheWindow) {
  if (std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "SDL_VIDEODRIVER chooses the driver here";
  auto engine = std::make_unique<engine::Engine>(FixtureOptions());
  engine::WindowOptions w;
  w.width = 96;
  w.height = 64;
  w.vsync = false;
  engine::RenderModule* render = nullptr;
  try {
    render = &engine::CreateWindowAndRenderer(*engine, w);
  } catch (const engine::WindowError&) {
    GTEST_SKIP() << "no display";
  }
  if (render->IsNull()) GTEST_SKIP() << "no GL in the window";
  engine::QualitySettings::SetQualityLevel(1);
  engine::QualitySettings::SetRenderScale(1, 1.0f);
  auto& go = engine->world().CreateObject("Camera");
  go.AddComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::SolidColor;

  engine->RunFrame(1.0f / 60.0f);
  // No copy of it is kept: a frame that must be read is drawn into a target of its own.
  EXPECT_FALSE(render->gl()->FrameReadable());
  render->KeepFrames(true);
  engine->RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(render->gl()->FrameReadable());
}

}  // namespace
}  // namespace rendertest
