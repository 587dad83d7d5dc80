#pragma once
// An engine on the render fixture assets with a small offscreen window and the GL renderer,
// and helpers to build a scene in code and read pixels of the last frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace rendertest {

inline engine::EngineOptions FixtureOptions() {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/render/assets";
  o.fixedDeltaTime = 1.0f / 60.0f;
  return o;
}

// Perceived brightness of a colour.
inline float Luma(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 64;

  void SetUp() override {
    engine = std::make_unique<engine::Engine>(FixtureOptions());
    engine::WindowOptions w;
    w.headless = true;
    w.width = kWidth;
    w.height = kHeight;
    render = &engine::CreateWindowAndRenderer(*engine, w);
    // Full-resolution frames so pixels map one to one.
    engine::QualitySettings::SetQualityLevel(1);
    engine::QualitySettings::SetRenderScale(1, 1.0f);
    ASSERT_FALSE(render->IsNull()) << "no GL context on the offscreen driver";
  }
  void TearDown() override {
    render = nullptr;
    engine.reset();
  }

  engine::World& world() { return engine->world(); }

  // Runs one frame and keeps a copy of what it drew.
  void Frame() {
    engine->RunFrame(1.0f / 60.0f);
    frame = render->CaptureFrame();
    ASSERT_TRUE(frame) << "the renderer kept no frame";
  }
  engine::Color Pixel(int x, int y) const { return frame->GetPixel(x, y); }
  engine::Color Centre() const { return Pixel(kWidth / 2, kHeight / 2); }

  // A camera at position looking along +z, clearing to a solid colour.
  engine::Camera& MakeCamera(const engine::Vec3& position, const engine::Color& background = engine::Color::Black()) {
    auto& go = world().CreateObject("Camera");
    go.transform().SetPosition(position);
    auto& cam = go.AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = background;
    cam.fieldOfView = 50;
    return cam;
  }
  engine::Light& MakeLight(const engine::Vec3& euler) {
    auto& go = world().CreateObject("Light");
    go.transform().SetEulerAngles(euler);
    return go.AddComponent<engine::Light>();
  }
  // Dim ambient light and no fog, so faces differ by their lighting alone.
  void MakeSurroundings() {
    auto& env = world().CreateObject("Surroundings").AddComponent<engine::Environment>();
    env.settings.ambientLight = {0.12f, 0.12f, 0.12f, 1};
    env.settings.fog = false;
  }
  engine::MeshRenderer& MakeShape(const std::string& name, engine::PrimitiveType type,
                                  std::vector<std::shared_ptr<engine::Material>> materials,
                                  const engine::Vec3& position = {0, 0, 0}, const engine::Vec3& euler = {0, 0, 0}) {
    auto& go = world().CreateObject(name);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Primitive(type);
    r.SetMaterials(std::move(materials));
    return r;
  }
  static std::shared_ptr<engine::Material> Lit(const engine::Color& color) {
    auto m = std::make_shared<engine::Material>("lit");
    m->SetColor(color);
    m->SetFloat("_Glossiness", 0);
    return m;
  }

  std::unique_ptr<engine::Engine> engine;
  engine::RenderModule* render = nullptr;
  std::shared_ptr<engine::Texture> frame;
};

}  // namespace rendertest
