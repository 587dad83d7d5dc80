/*
 * Builds the running game, steps it one frame at a time and takes it apart again. RunFrame() asks
 * MeasureFrameTime for the elapsed time and hands it to the overload, which moves the clock, runs
 * the fixed steps and then the once-a-frame work. Destroys and finished scene loads are dealt with
 * after drawing, before the modules end the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/ContentError.h"
#include "engine/core/CoreTypes.h"

namespace engine {

namespace {
thread_local Engine* g_current = nullptr;
constexpr float kMaxFrameTime = 1.0f / 3.0f;
// Headless runs count their date-time clock from a fixed moment, so runs repeat exactly.
constexpr double kHeadlessEpoch = 1767225600.0;

std::filesystem::path CheckedAssets(const std::filesystem::path& assets) {
  std::error_code ec;
  if (assets.empty() || !std::filesystem::is_directory(assets, ec))
    throw ContentError("assets folder not found: " + assets.string());
  return std::filesystem::weakly_canonical(assets, ec);
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      project_(ProjectSettings::Load(CheckedAssets(options_.assets) / "project.json")),
      resources_(CheckedAssets(options_.assets)),
      preferences_(options_.dataDir.empty() ? std::filesystem::path{} : options_.dataDir / "prefs.json"),
      random_(options_.seed) {
  g_current = this;
  clock_.startEpochSeconds =
      options_.headless || options_.fixedDeltaTime
          ? kHeadlessEpoch
          : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  clock_.startSteadySeconds = Clock::SteadyNow();
  RegisterCoreTypes(registry_);
  RegisterCoreLoaders(resources_, *this);
  // A constructor that throws gets no destructor call, so the pointer set above is cleared here;
  // otherwise Current() would return a dead engine.
  try {
    scenes_ = std::make_unique<SceneManager>(*this);
  } catch (...) {
    g_current = nullptr;
    throw;
  }
}

Engine::~Engine() {
  // Objects go first: their teardown hooks still reach the modules.
  scenes_.reset();
  world_.Clear();
  // From here FindModule stops remembering answers, so a look-up made while modules are destroyed
  // cannot refill the list with pointers about to dangle.
  tearingDown_ = true;
  foundModules_.clear();
  modules_.clear();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

float Engine::MeasureFrameTime() {
  std::optional<float> given;
  std::swap(given, nextFrameTime_);
  if (options_.fixedDeltaTime) return given.value_or(*options_.fixedDeltaTime);
  const double now = Clock::SteadyNow();
  const float dt = lastWallTime_ ? static_cast<float>(now - *lastWallTime_) : 1.0f / 60.0f;
  // Updated even when a given time wins, so the next measured frame covers only its own span.
  lastWallTime_ = now;
  return given.value_or(dt);
}

void Engine::RunFrame() { RunFrame(MeasureFrameTime()); }

void Engine::RunFrame(float unscaledDeltaTime) {
  for (auto& m : modules_) m->BeginFrame();
  if (worldHeld_) {
    if (rendering_)
      for (auto& m : modules_) m->Render();
    for (auto& m : modules_) m->EndFrame();
    return;
  }

  Clock& c = clock_;
  // A 1 s stall counts as 1/3 s; at a timeScale of 0.5, deltaTime is then 1/6 s.
  c.unscaledDeltaTime = std::clamp(unscaledDeltaTime, 0.0f, kMaxFrameTime);
  c.deltaTime = c.unscaledDeltaTime * c.timeScale;
  c.unscaledTime += c.unscaledDeltaTime;
  c.time += c.deltaTime;
  ++c.frameCount;

  c.fixedAccumulator += c.deltaTime;
  // What is left carries over: with a step of 0.125, an accumulated 0.3125 gives two steps and
  // leaves 0.0625. The scale is tested again before each step, so a hook that sets it to 0 stops
  // the rest.
  while (c.timeScale > 0 && c.fixedAccumulator >= c.fixedDeltaTime) {
    c.fixedAccumulator -= c.fixedDeltaTime;
    world_.RunPendingStarts();
    c.inFixedStep = true;
    world_.FixedUpdate();
    for (auto& m : modules_) m->FixedStep(c.fixedDeltaTime);
    c.inFixedStep = false;
  }

  world_.RunPendingStarts();
  world_.Update();
  for (auto& m : modules_) m->AfterUpdate();
  world_.RunScheduler(c.time, c.unscaledTime);
  world_.LateUpdate();
  if (rendering_)
    for (auto& m : modules_) m->Render();

  world_.FlushDestroys();
  scenes_->ActivateFinishedLoads();
  for (auto& m : modules_) m->EndFrame();
}

}  // namespace engine
