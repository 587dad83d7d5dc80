// Whole runs of Level 1 as the executable makes them, headless on a 320 x 180 offscreen frame:
// the time from start-up until the ball is in play, the memory the process holds then, and
// the simulation speed of an autopilot run to the win in game seconds per wall second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/GameRun.h"
#include "integration/HeadlessRunOptions.h"
#include "engine/core/Engine.h"
#include "game/level/PlayerController.h"

namespace {

namespace fs = std::filesystem;

app::Options LevelOptions(const fs::path& data) {
  app::Options o = runtest::HeadlessRunOptions(data);
  o.level = 1;
  o.frames = 7200;
  return o;
}

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LevelStart(benchmark::State& state) {
  const fs::path data = fs::temp_directory_path() / "ferrolune-bench-level";
  int frames = 0;
  for (auto _ : state) {
    fs::remove_all(data);
    app::GameRun run(LevelOptions(data));
    frames = 0;
    while (!Player::PlayerController::Instance && run.Frame()) ++frames;
    state.counters["rss_MiB"] = ResidentMiB();
  }
  state.counters["frames_to_ball"] = frames;
  fs::remove_all(data);
}
BENCHMARK(BM_LevelStart)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelAutopilotWin(benchmark::State& state) {
  const fs::path data = fs::temp_directory_path() / "ferrolune-bench-autopilot";
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    fs::remove_all(data);
    app::Options o = LevelOptions(data);
    o.autopilot = true;
    const auto start = std::chrono::steady_clock::now();
    app::GameRun run(o);
    while (run.Frame()) {
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += run.engine().clock().unscaledTime;
    if (run.session().result() != app::AttemptResult::Won) state.SkipWithError("the autopilot did not win Level 1");
  }
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  fs::remove_all(data);
}
BENCHMARK(BM_LevelAutopilotWin)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
