// The in-game GUI: creating it from its prefab at a level start (build, wiring of the five
// windows and every button), and one HUD frame while points keep popping the points panel
// (tweens, layout and painting of the HUD canvas).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/ingame/GameGUISystem.h"
#include "game/ingame/InGameTypes.h"

namespace {

// The GUI tests' build: a menu with the loading cover, then two levels; the real GUI prefab.
std::unique_ptr<engine::Engine> LevelEngine() {
  engine::Screen::Set(1920, 1080);
  engine::EngineOptions o;
  o.assets = FERROLUNE_TEST_FIXTURES "/../game/ingame/assets";
  o.fixedDeltaTime = 1.0f / 60.0f;
  o.waitForLoads = true;
  auto e = std::make_unique<engine::Engine>(o);
  engine::RegisterUiTypes(e->registry());
  engine::AudioOptions a;
  a.useDevice = false;
  engine::CreateAudio(*e, a);
  Game::RegisterGameTypes(*e);
  if (!e->registry().Find("GameGUISystem")) Game::RegisterInGameTypes(e->registry());
  e->AddModule<engine::UiModule>().readInput = false;
  e->scenes().LoadScene(0);
  e->scenes().LoadScene(1);
  return e;
}

void BM_GameGUICreate(benchmark::State& state) {
  auto e = LevelEngine();
  auto prefab = e->resources().Load<engine::Prefab>("prefabs/GameGUI.prefab");
  for (auto _ : state) {
    engine::GameObject& gui = engine::Instantiate(*prefab);
    benchmark::DoNotOptimize(&gui);
    state.PauseTiming();
    e->world().DestroyImmediate(gui);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameGUICreate)->Unit(benchmark::kMicrosecond);

void BM_HudFramePointsPopping(benchmark::State& state) {
  auto e = LevelEngine();
  auto prefab = e->resources().Load<engine::Prefab>("prefabs/GameGUI.prefab");
  auto* gui = engine::Instantiate(*prefab).GetComponent<GUI::Game::GameGUISystem>();
  auto* ui = e->FindModule<engine::UiModule>();
  engine::Overlay overlay;
  e->RunFrame(1.0f / 60.0f);
  std::int32_t points = 0;
  int frame = 0;
  const auto before = bench::Allocations();
  for (auto _ : state) {
    if (++frame % 6 == 0) gui->Main.RefreshPanelPoints(++points);  // ten gems a second
    e->RunFrame(1.0f / 60.0f);
    overlay.Clear();
    ui->Paint(overlay);
    benchmark::DoNotOptimize(overlay.draws().data());
  }
  state.counters["draws"] = static_cast<double>(overlay.draws().size());
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudFramePointsPopping)->Unit(benchmark::kMicrosecond);

}  // namespace
