// The cost of one frame of behaviours, and of stepping running tweens.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "game/foundation/CoroutineExtension.h"

namespace {

engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/core/assets";
  o.fixedDeltaTime = 1.0f / 60.0f;
  return o;
}

// Update does one clock read and one addition, so the measured time is mostly the engine's own
// cost of reaching each behaviour.
struct Spinner : engine::Behaviour {
  float angle = 0;
  void Update() override { angle += engine::Time::deltaTime(); }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Engine e(Options());
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) e.world().CreateObject("spinner").AddComponent<Spinner>();
  // One frame runs untimed, which keeps first-frame work on the new objects out of the figure.
  e.RunFrame(1.0f / 60.0f);
  for (auto _ : state) e.RunFrame(1.0f / 60.0f);
  // The rate is behaviour updates per second, and kInvert turns it into seconds per update: 1000
  // behaviours in a 5 microsecond frame give 5e-9, printed as 5n.
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StepRunningTweens(benchmark::State& state) {
  engine::Engine e(Options());
  auto& host = e.world().CreateObject("host").AddComponent<engine::Behaviour>();
  const auto count = static_cast<int>(state.range(0));
  float sink = 0;
  std::vector<Coroutine::CoroutineController::Ptr> tweens;
  // Each callback adds to sink by reference, so sink has to stay alive for as long as frames are
  // run.
  for (int i = 0; i < count; ++i)
    tweens.push_back(Coroutine::CoroutineExtension::CreateCoroutine(host, 0.0f, [&sink](float t) { sink += t; }));
  e.RunFrame(1.0f / 60.0f);
  // Read after the untimed frame, so creating the tweens and stepping them for the first time
  // don't count towards allocs_per_frame.
  const auto before = bench::Allocations();
  for (auto _ : state) e.RunFrame(1.0f / 60.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_StepRunningTweens)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
