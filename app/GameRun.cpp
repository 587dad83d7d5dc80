/*
 * Sets up the engine from the options, runs it frame by frame and turns the way it ended into an
 * exit status. The constructor checks the named files first, then builds the engine, adds the
 * modules and loads scene 0. Frame is then called until it returns false, and Finish after that. A
 * run stopped by a fault leaves its text in error_, and Finish prints that instead of writing the
 * screenshot and the report. A replay run has a playback module where other runs have a recorder
 * and a watch.
 */
#include "app/GameRun.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/Autopilot.h"
#include "app/Report.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/render/RenderModule.h"
#include "game/GameTypes.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/SimpleEncryption.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayWatch.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// How long the autopilot's run goes on after a win or a loss, on its window.
constexpr double kAutopilotLinger = 2.0;
// The exit status of an autopilot run that stopped getting anywhere.
constexpr int kAutopilotHeldStatus = 3;

// Found through the running executable's own link, so the folder the program is started from does
// not matter. If the link cannot be read or has no assets beside it, the path set at build time is
// used.
fs::path DefaultAssets() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && fs::is_directory(exe.parent_path() / "assets", ec)) return exe.parent_path() / "assets";
  return FERROLUNE_SOURCE_ASSETS;
}

// A variable that is set but empty counts as unset; otherwise the data would land in a relative
// "Ferrolune" folder.
fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "Ferrolune";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/Ferrolune";
  return fs::current_path() / "ferrolune-data";
}

engine::EngineOptions EngineOptionsFor(const Options& options) {
  engine::EngineOptions eo;
  eo.assets = options.assets.empty() ? DefaultAssets() : options.assets;
  eo.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  eo.headless = options.headless;
  // Headless runs step a fixed simulated frame so they repeat exactly.
  eo.fixedDeltaTime = options.fixedDeltaTime ? options.fixedDeltaTime
                      : options.headless     ? std::optional<float>(1.0f / 60.0f)
                                             : std::nullopt;
  // Follows the fixed step whichever way it was chosen, so a windowed run with --fixed-dt waits
  // for loads as well.
  eo.waitForLoads = eo.fixedDeltaTime.has_value();
  eo.seed = options.seed;
  // Goes at the end of the build's scenes; the constructor relies on this when it takes the last
  // index for it.
  if (!options.scene.empty()) eo.extraScenes.push_back(options.scene);
  return eo;
}

Autopilot::Style AutopilotStyleFor(const Options& options) {
  // The newcomer gets the same seed as the engine, so one --seed settles both.
  return Autopilot::Style{options.newcomer, options.seed};
}

// Files and folders named on the command line: a missing one is a command-line error.
void CheckNamedPaths(const Options& options) {
  // With an error code a folder that cannot be examined is reported as missing, instead of
  // throwing a filesystem error.
  std::error_code ec;
  if (!options.assets.empty() && !fs::is_directory(options.assets, ec))
    throw UsageError("--assets " + options.assets.string() + ": no such folder");
  if (!options.inputScript.empty()) {
    try {
      engine::CheckRegularFile(options.inputScript);
    } catch (const engine::FileReadError& e) {
      // Rethrown as a UsageError so that a bad script path counts as a mistake on the command
      // line.
      throw UsageError("--input-script " + options.inputScript.string() + ": " + e.what());
    }
  }
}

// The replay named on the command line, read and checked before anything starts.
Replays::Replay ReadReplay(const fs::path& file) {
  Replays::LoadResult loaded = Replays::Load(file);
  if (!loaded) throw ReplayRefused("--replay " + file.string() + ": " + loaded.error);
  return std::move(*loaded.replay);
}

}  // namespace

// The order matters: the paths and the replay file are checked before a data folder is created or
// an engine started, while the level's upper bound and the replay's refusal need the engine and so
// come later.
GameRun::GameRun(const Options& options) : options_(options), session_(options.level) {
  CheckNamedPaths(options);
  std::optional<Replays::Replay> replay;
  if (!options.replay.empty()) replay = ReadReplay(options.replay);
  // A broken key setting would stop the first save; it is said now, without its value.
  System::SimpleEncryption::Key();
  const engine::EngineOptions eo = EngineOptionsFor(options);
  std::error_code ec;
  fs::create_directories(eo.dataDir, ec);
  // The code is tested, not the return value, which is also false when the folder already exists.
  if (ec) throw std::runtime_error("cannot create the data folder " + eo.dataDir.string() + ": " + ec.message());

  engine_ = std::make_unique<engine::Engine>(eo);
  const int scenes = engine_->scenes().sceneCountInBuildSettings();
  // With five scenes in the build and one added, the count is 6 and the added scene has index 5.
  if (!options.scene.empty()) session_ = GameSession(scenes - 1);
  if (options.level && *options.level >= scenes)
    throw UsageError("--level " + std::to_string(*options.level) + ": the build has scenes 0 to " +
                     std::to_string(scenes - 1));
  runtime_ = AddRuntime(*engine_, options);
  // Asked for from the start, because no one knows beforehand which frame will be the last.
  runtime_.render->KeepFrames(!options.screenshot.empty());
  Game::RegisterGameTypes(*engine_);
  System::SaveSystem::CheckBuildFits();
  if (options.autopilot) autopilot_ = &engine_->AddModule<Autopilot>(*engine_, AutopilotStyleFor(options));
  if (replay) {
    if (std::string refused = Replays::ReplayPlayback::Refusal(*replay, *engine_); !refused.empty())
      throw ReplayRefused("--replay " + options.replay.string() + ": refused: " + refused);
    // Read before the next line moves the replay away.
    session_ = GameSession(replay->header.buildIndex);
    playback_ = &engine_->AddModule<Replays::ReplayPlayback>(*engine_, std::move(*replay));
  } else {
    engine_->AddModule<Replays::ReplayRecorder>(*engine_, eo.dataDir);
    watch_ = &engine_->AddModule<Replays::ReplayWatch>(*engine_);
  }
  // Runs last, so the modules and game types are in place for the first scene. Scene 0 is loaded
  // whatever level was asked for; the session holds the wanted index.
  engine_->scenes().LoadScene(0);
}

GameRun::~GameRun() {
  // Quitting ends the attempt being recorded, while its ball and points are still there.
  if (auto* recorder = engine_ ? engine_->FindModule<Replays::ReplayRecorder>() : nullptr) {
    // An exception leaving a destructor would end the program, so a failure to keep the replay is
    // only printed.
    try {
      recorder->EndAttempt();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ferrolune: the last run's replay was not kept: %s\n", e.what());
    }
  }
}

bool GameRun::Frame() {
  if (!error_.empty() || engine_->QuitRequested()) return false;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // Runs inside the measured time: three unshown frames and the shown one count as a single entry
  // in the statistics.
  RunUnshownFrames();
  engine_->RunFrame();
  if (!options_.report.empty()) stats_.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  if (const auto& error = engine_->scenes().fatalError()) {
    error_ = *error;
    return false;
  }
  if (const auto& error = runtime_.render->fatalError()) {
    error_ = *error;
    return false;
  }
  if (const auto& error = engine_->world().hookError()) {
    error_ = *error;
    return false;
  }
  if (autopilot_ && !autopilot_->levelWithoutPath().empty()) {
    error_ = "--autopilot: " + autopilot_->levelWithoutPath() + " has no demo path to follow";
    errorStatus_ = 2;
    return false;
  }
  if (autopilot_) {
    if (std::string held = watchdog_.Check(*autopilot_, *engine_); !held.empty()) {
      error_ = std::move(held);
      errorStatus_ = kAutopilotHeldStatus;
      return false;
    }
  }
  // Has to come before the tests below, which read the session's outcome and attempts.
  session_.AfterFrame(*engine_);
  if (playback_ && playback_->finished()) return false;
  if (options_.frames && engine_->clock().frameCount >= *options_.frames) return false;
  // TryAgain is asked only once the linger has passed, so a lost attempt stays on screen for 2 s
  // before the restart.
  if (options_.autopilot && session_.secondsSinceOutcome(*engine_) >= kAutopilotLinger && !TryAgain()) return false;
  return !engine_->QuitRequested();
}

// A watched run played faster, or hurried on to a later moment: frames without their render.
void GameRun::RunUnshownFrames() {
  if (!watch_) return;
  const int frames = watch_->FramesBeforeShown();
  engine_->SetRendering(false);
  // The first count caps the loop, and the watch is asked again before each frame, so a frame that
  // ends the need for more stops it early.
  for (int i = 0; i < frames && !engine_->QuitRequested() && watch_->FramesBeforeShown() > 0; ++i) engine_->RunFrame();
  engine_->SetRendering(true);
}

bool GameRun::TryAgain() {
  // With --attempts 3 the first and second loss restart, and the third ends the run, as a win
  // does.
  if (session_.result() != AttemptResult::Lost || session_.attempts() >= options_.attempts) return false;
  // Once per loss, what the lose window's Restart does; the new ball starts the next attempt.
  if (restartedAfter_ == session_.attempts()) return true;
  restartedAfter_ = session_.attempts();
  if (!System::LoadingSystem::Instance) return false;
  System::LoadingSystem::Instance->Restart();
  return true;
}

int GameRun::Finish() {
  if (!error_.empty()) {
    std::fprintf(stderr, "ferrolune: %s\n", error_.c_str());
    return errorStatus_;
  }
  std::string problem;
  // A failed screenshot returns at once, so the report is not written either.
  if (!options_.screenshot.empty() && !runtime_.render->SaveScreenshot(options_.screenshot, &problem)) {
    if (runtime_.render->IsNull())
      std::fprintf(stderr, "ferrolune: no screenshot: nothing was drawn (no GL context)\n");
    else
      std::fprintf(stderr, "ferrolune: no screenshot: %s: %s\n", options_.screenshot.c_str(), problem.c_str());
    return 1;
  }
  if (!options_.report.empty() &&
      !WriteReport(options_.report, *engine_, stats_, [this](engine::OrderedJson& r) {
        session_.AddToReport(r);
        // The verdict goes into the report alone; a replay that did not match still exits with 0.
        if (playback_) r["replay"] = playback_->Verdict();
      })) {
    std::fprintf(stderr, "ferrolune: cannot write the report %s\n", options_.report.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
