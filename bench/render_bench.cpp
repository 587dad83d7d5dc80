// Wall time of a rendered frame at 1280 x 720 for a level of about 300 objects with shadows,
// on each quality preset (the GPU work is waited for, so the time is what a player waits).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"

namespace {

void BM_RenderLevelFrame(benchmark::State& state) {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/render/assets";
  o.fixedDeltaTime = 1.0f / 60.0f;
  engine::Engine e(o);
  engine::WindowOptions w;
  w.headless = true;
  w.width = 1280;
  w.height = 720;
  auto& render = engine::CreateWindowAndRenderer(e, w);
  if (render.IsNull()) {
    state.SkipWithError("no GL context");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  engine::QualitySettings::SetQualityLevel(level);
  e.scenes().LoadScene(1);
  // Warm up: shaders, meshes and textures reach the GPU.
  for (int i = 0; i < 3; ++i) e.RunFrame(1.0f / 60.0f);
  glFinish();
  const auto before = bench::Allocations();
  for (auto _ : state) {
    e.RunFrame(1.0f / 60.0f);
    glFinish();
  }
  state.SetLabel(engine::QualitySettings::current().name);
  state.counters["objects"] = static_cast<double>(e.world().ObjectCount());
  state.counters["draws"] = render.gl()->stats().drawCalls;
  state.counters["shadow_draws"] = render.gl()->stats().shadowDrawCalls;
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderLevelFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
