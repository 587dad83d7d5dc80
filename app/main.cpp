// ferrolune: the game's executable.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/GameSession.h"
#include "app/Report.h"
#include "app/Runtime.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

constexpr double kAutopilotLinger = 2.0;

fs::path DefaultAssets() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && fs::is_directory(exe.parent_path() / "assets", ec)) return exe.parent_path() / "assets";
  return FERROLUNE_SOURCE_ASSETS;
}

fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "Ferrolune";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/Ferrolune";
  return fs::current_path() / "ferrolune-data";
}

int Run(const app::Options& options) {
  using app::AddRuntime;
  using app::Runtime;
  engine::EngineOptions eo;
  eo.assets = options.assets.empty() ? DefaultAssets() : options.assets;
  eo.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  eo.headless = options.headless;
  // Headless runs step a fixed simulated frame so they repeat exactly.
  eo.fixedDeltaTime = options.fixedDeltaTime ? options.fixedDeltaTime
                      : options.headless     ? std::optional<float>(1.0f / 60.0f)
                                             : std::nullopt;
  eo.waitForLoads = eo.fixedDeltaTime.has_value();
  eo.seed = options.seed;
  std::error_code ec;
  fs::create_directories(eo.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "ferrolune: cannot create the data folder %s: %s\n", eo.dataDir.c_str(), ec.message().c_str());
    return 1;
  }

  engine::Engine engine(eo);
  const Runtime runtime = AddRuntime(engine, options);
  Game::RegisterGameTypes(engine);
  if (options.autopilot) engine.AddModule<app::Autopilot>(engine);
  engine.scenes().LoadScene(0);

  app::GameSession session(options.level);

  app::FrameStats stats;
  using Clock = std::chrono::steady_clock;
  while (!engine.QuitRequested()) {
    const auto start = Clock::now();
    engine.RunFrame();
    stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (const auto& error = engine.scenes().fatalError()) {
      std::fprintf(stderr, "ferrolune: %s\n", error->c_str());
      return 1;
    }
    session.AfterFrame(engine);
    if (options.frames && engine.clock().frameCount >= *options.frames) break;
    // The autopilot's run ends a moment after the attempt is decided, on its win or lose window.
    if (options.autopilot && session.secondsSinceOutcome(engine) >= kAutopilotLinger) break;
  }

  if (!options.screenshot.empty() && !runtime.render->SaveScreenshot(options.screenshot)) {
    std::fprintf(stderr, "ferrolune: no screenshot: %s\n",
                 runtime.render->IsNull() ? "nothing was drawn (no GL context)" : options.screenshot.c_str());
    return 1;
  }
  if (!options.report.empty() && !app::WriteReport(options.report, engine, stats,
                                                     [&](engine::OrderedJson& r) { session.AddToReport(r); })) {
    std::fprintf(stderr, "ferrolune: cannot write the report %s\n", options.report.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  try {
    options = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "ferrolune: %s\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Ferrolune %s\n", FERROLUNE_VERSION);
    return 0;
  }
  try {
    return Run(options);
  } catch (const engine::WindowError& e) {
    std::fprintf(stderr, "ferrolune: %s (try --headless)\n", e.what());
    return 1;
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "ferrolune: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ferrolune: %s\n", e.what());
    return 1;
  }
}
