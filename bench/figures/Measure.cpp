#include "bench/figures/Measure.h"

#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "AllocationCounter.h"
#include "app/GameRun.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "game/level/PlayerController.h"
#include "game/level/SteeringFeed.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "integration/HeadlessRunOptions.h"

extern char** environ;

namespace figures {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStop(int signal) { stopSignal = signal; }

// Throws once SIGINT or SIGTERM arrived, so the scratch folder is cleaned up on the way out.
void ThrowIfStopped() {
  if (stopSignal) throw std::runtime_error(std::string("stopped by ") + (stopSignal == SIGINT ? "SIGINT" : "SIGTERM"));
}

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Frames of play before the timing starts: the camera settles, the glyphs are drawn once.
constexpr int kWarmUp = 90;

fs::path FreshData(const Setup& s, const std::string& name, int preset = -1) {
  const fs::path dir = s.scratch / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A benchmark picks its preset the way a player does: through the preferences file.
  if (preset >= 0) std::ofstream(dir / "prefs.json") << "{\"Preset\": " << preset << "}";
  return dir;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Adds one frame's counters and CPU split; divided by the frames at the end.
void AddFrameCounters(app::GameRun& run, double frameCpuMs, FrameTimes& t) {
  engine::RenderModule* render = run.render();
  const engine::GLRenderer* gl = render ? render->gl() : nullptr;
  if (!gl) {
    t.gameCpuMs += frameCpuMs;
    return;
  }
  const engine::RenderStats& s = gl->stats();
  t.drawCalls += s.drawCalls;
  t.shadowDrawCalls += s.shadowDrawCalls;
  t.programBinds += s.programBinds;
  t.textureBinds += s.textureBinds;
  t.bufferBinds += s.bufferBinds;
  t.vertices += static_cast<double>(s.vertices);
  t.submitCpuMs += s.submitCpuMs;
  t.driverCpuMs += s.presentCpuMs;
  t.gameCpuMs += frameCpuMs - s.submitCpuMs - s.presentCpuMs;
}

void AverageFrameCounters(FrameTimes& t, std::size_t frames) {
  if (!frames) return;
  const double n = static_cast<double>(frames);
  for (double* v : {&t.drawCalls, &t.shadowDrawCalls, &t.programBinds, &t.textureBinds, &t.bufferBinds, &t.vertices, &t.gameCpuMs,
                    &t.submitCpuMs, &t.driverCpuMs})
    *v /= n;
}

bool BallInPlay() { return static_cast<bool>(Player::PlayerController::Instance); }

// Runs frames until the ball is in play; false when the run ended first.
bool UntilBall(app::GameRun& run) {
  while (!BallInPlay()) {
    ThrowIfStopped();
    if (!run.Frame()) return false;
  }
  return true;
}

void SimulateOnce(const Setup& s, LevelFigures& out) {
  app::Options o = runtest::HeadlessRunOptions(FreshData(s, "simulate"));
  o.level = out.level;
  o.autopilot = true;
  o.frames = 7200;
  const auto start = Clock::now();
  app::GameRun run(o);
  out.name = run.engine().scenes().PathOf(out.level);
  UntilBall(run);
  const double startUp = Seconds(start);
  out.levelLoadSeconds = startUp;
  const double gameAtBall = run.engine().clock().unscaledTime;
  const auto loop = Clock::now();
  std::uint64_t allocations = 0;
  int frames = 0;
  for (bool going = true; going;) {
    const auto before = bench::Allocations();
    going = run.Frame();
    if (++frames > kWarmUp) allocations += bench::Allocations() - before;
  }
  const double loopSeconds = Seconds(loop);
  const double game = run.engine().clock().unscaledTime;
  out.simulationSpeed = loopSeconds > 0 ? (game - gameAtBall) / loopSeconds : 0;
  out.simulationWithStartUp = (game) / (loopSeconds + startUp);
  out.won = run.session().result() == app::AttemptResult::Won;
  out.allocationsNoRender = frames > kWarmUp ? static_cast<double>(allocations) / (frames - kWarmUp) : 0;
}

// The shared machine slows single runs down at random: the fastest round is the game's own speed.
void Simulate(const Setup& s, LevelFigures& out) {
  LevelFigures best = out;
  for (int round = 0; round < s.rounds; ++round) {
    ThrowIfStopped();
    LevelFigures r = out;
    SimulateOnce(s, r);
    if (round == 0 || r.simulationSpeed > best.simulationSpeed) best = r;
  }
  out = best;
}

app::Options DrawingOptions(const Setup& s, const fs::path& data, int level, int width, int height) {
  app::Options o = runtest::HeadlessRunOptions(data);
  o.noRender = false;
  o.headless = !s.windowed;  // frames of 1/60 s of game time either way: the same play each round
  o.width = width;
  o.height = height;
  o.level = level;
  o.autopilot = true;
  return o;
}

FrameTimes TimeFramesOnce(const Setup& s, LevelFigures& level, int preset, int width, int height, std::string& renderer) {
  FrameTimes t;
  t.preset = engine::QualitySettings::preset(preset).name;
  t.width = width;
  t.height = height;
  app::GameRun run(DrawingOptions(s, FreshData(s, "frames", preset), level.level, width, height));
  if (!UntilBall(run)) throw std::runtime_error("level " + std::to_string(level.level) + " ended before the ball was in play");
  if (renderer.empty())
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = name;
  for (int i = 0; i < kWarmUp && run.Frame(); ++i) {
  }
  std::vector<double> ms;
  std::uint64_t allocations = 0;
  for (int i = 0; i < s.frames; ++i) {
    ThrowIfStopped();
    const auto before = bench::Allocations();
    const auto frameStart = Clock::now();
    const double cpuStart = ThreadCpuMs();
    if (!run.Frame()) break;
    ms.push_back(Seconds(frameStart) * 1000.0);
    allocations += bench::Allocations() - before;
    AddFrameCounters(run, ThreadCpuMs() - cpuStart, t);
  }
  AverageFrameCounters(t, ms.size());
  t.medianMs = Percentile(ms, 0.5);
  t.p95Ms = Percentile(ms, 0.95);
  t.allocationsPerFrame = ms.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(ms.size());
  return t;
}

FrameTimes TimeFrames(const Setup& s, LevelFigures& level, int preset, int width, int height, std::string& renderer) {
  FrameTimes best;
  for (int round = 0; round < s.rounds; ++round) {
    ThrowIfStopped();
    const FrameTimes t = TimeFramesOnce(s, level, preset, width, height, renderer);
    if (round == 0 || (t.medianMs > 0 && t.medianMs < best.medianMs)) best = t;
  }
  return best;
}

struct Child {
  double seconds = 0;
  double peakMiB = 0;
  int status = -1;
};

// The game in a process of its own: its wall time and its peak resident memory.
Child RunGame(const Setup& s, std::vector<std::string> args) {
  if (!s.windowed) args.insert(args.begin(), "--headless");
  args.insert(args.begin(), s.game.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = Clock::now();
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&files);
    throw std::runtime_error("cannot start " + s.game.string());
  }
  posix_spawn_file_actions_destroy(&files);
  Child c;
  rusage usage{};
  // A stop is passed on to the game, which is waited for before the stop is reported.
  bool passedOn = false;
  while (wait4(pid, &c.status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost the game's process");
    if (stopSignal && !passedOn) {
      kill(pid, SIGTERM);
      passedOn = true;
    }
  }
  ThrowIfStopped();
  c.seconds = Seconds(start);
  c.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return c;
}

void StopOnSignals() {
  struct sigaction a{};
  a.sa_handler = OnStop;
  sigemptyset(&a.sa_mask);
  a.sa_flags = 0;  // no restart: a wait for the game returns to pass the stop on
  sigaction(SIGINT, &a, nullptr);
  sigaction(SIGTERM, &a, nullptr);
}

// One line per figure as it is taken: a whole bench runs for half an hour.
template <class... Args>
void Progress(fmt::format_string<Args...> format, Args&&... args) {
  fmt::print(stderr, format, std::forward<Args>(args)...);
  std::fputc('\n', stderr);
}

// The recorder's hooks timed on their own, frame after frame of a level in play, as many times
// over as it takes to time them well; the frame they are part of timed beside them.
RecordingFigures MeasureRecording(const Setup& s) {
  constexpr int kLevel = 9;
  constexpr int kFrames = 600;
  RecordingFigures r;
  app::Options o = runtest::HeadlessRunOptions(FreshData(s, "recording"));
  o.level = kLevel;
  o.autopilot = true;
  app::GameRun run(o);
  if (!UntilBall(run)) throw std::runtime_error("level 9 ended before the ball was in play");
  auto* recorder = run.engine().FindModule<Replays::ReplayRecorder>();
  if (!recorder || !recorder->recording()) throw std::runtime_error("level 9 is not being recorded");
  for (int i = 0; i < kWarmUp && run.Frame(); ++i) {
  }
  double hooksSeconds = 0, frameSeconds = 0;
  std::uint64_t allocations = 0;
  int frames = 0;
  for (; frames < kFrames && recorder->recording(); ++frames) {
    ThrowIfStopped();
    const auto frameStart = Clock::now();
    if (!run.Frame()) break;
    frameSeconds += Seconds(frameStart);
    // The same work again, a hundred times, on the frame just played: each adds a frame to
    // the recording (dropped below), as the frame's own hooks did.
    const auto before = bench::Allocations();
    const auto hooksStart = Clock::now();
    for (int k = 0; k < 100; ++k) {
      recorder->BeginFrame();
      recorder->Steer(engine::Vec2(0.5f, 1));
      recorder->Steer(engine::Vec2(0.5f, 1));
      recorder->EndFrame();
    }
    hooksSeconds += Seconds(hooksStart) / 100;
    allocations += bench::Allocations() - before;
  }
  if (frames == 0) throw std::runtime_error("level 9's attempt ended at once");
  r.microsecondsPerFrame = hooksSeconds / frames * 1e6;
  r.frameMs = frameSeconds / frames * 1e3;
  r.allocationsPerFrame = static_cast<double>(allocations) / (frames * 100.0);
  // The file of an attempt played through on its own (the one above holds the extra frames).
  app::Options whole = runtest::HeadlessRunOptions(FreshData(s, "recording-file"));
  whole.level = kLevel;
  whole.autopilot = true;
  {
    app::GameRun played(whole);
    while (played.Frame()) {
    }
  }
  const auto recent = Replays::ReplayStore(whole.dataDir).Recent();
  if (recent.empty()) throw std::runtime_error("level 9's run was not kept");
  Replays::LoadResult kept = Replays::Load(recent.front());
  if (!kept) throw std::runtime_error("level 9's replay: " + kept.error);
  double seconds = 0;
  for (const auto& f : kept.replay->frames) seconds += f.unscaledDeltaTime;
  const auto keepStart = Clock::now();
  const std::string bytes = Replays::Encode(*kept.replay);
  Replays::Save(whole.dataDir / "keep.replay", *kept.replay);
  r.keepMs = Seconds(keepStart) * 1e3;
  r.bytesPerMinute = seconds > 0 ? static_cast<double>(bytes.size()) / seconds * 60 : 0;
  return r;
}

}  // namespace

Figures MeasureAll(const Setup& s) {
  StopOnSignals();
  Figures f;
  int levels = 0;
  {
    app::GameRun probe(runtest::HeadlessRunOptions(FreshData(s, "probe")));
    levels = probe.engine().scenes().sceneCountInBuildSettings() - 1;
  }
  std::vector<int> chosen = s.levels;
  if (chosen.empty())
    for (int level = 1; level <= levels; ++level) chosen.push_back(level);
  for (const int level : chosen)
    if (level < 1 || level > levels) throw std::runtime_error("no level " + std::to_string(level) + " in the build");
  f.recording = MeasureRecording(s);
  Progress("recording {:.2f} us per frame of {:.3f} ms, {:.0f} bytes per minute", f.recording.microsecondsPerFrame,
           f.recording.frameMs, f.recording.bytesPerMinute);
  if (s.simulationOnly) {
    for (const int level : chosen) {
      LevelFigures l;
      l.level = level;
      Simulate(s, l);
      Progress("level {}: simulation {:.0f}x", level, l.simulationSpeed);
      f.levels.push_back(std::move(l));
    }
    return f;
  }
  // The best of three: the machine is shared, and the first run warms the file cache.
  f.launchToFirstFrameSeconds = 1e9;
  for (int i = 0; i < 3; ++i) {
    const Child c = RunGame(s, {"--frames", "1", "--screen", "800x600", "--data-dir", FreshData(s, "launch").string()});
    if (c.status != 0) throw std::runtime_error("the game did not start");
    f.launchToFirstFrameSeconds = std::min(f.launchToFirstFrameSeconds, c.seconds);
  }
  Progress("launch to first frame {:.3f} s", f.launchToFirstFrameSeconds);
  // The runs in processes of their own go first: a child's peak memory counts this process's
  // size at the moment it was started, which is small only before the drawing runs.
  for (const int level : chosen) {
    LevelFigures l;
    l.level = level;
    const Child c = RunGame(s, {"--level", std::to_string(level), "--autopilot", "--frames", "3000", "--screen", "800x600",
                                "--data-dir", FreshData(s, "memory", 0).string()});
    l.peakMiB = c.peakMiB;
    Progress("level {}: peak memory {:.1f} MiB", level, l.peakMiB);
    f.levels.push_back(std::move(l));
  }
  const int presets = engine::QualitySettings::count();
  for (LevelFigures& l : f.levels) {
    Simulate(s, l);
    Progress("level {}: simulation {:.0f}x", l.level, l.simulationSpeed);
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1280, 720}})
      for (int p = 0; p < presets; ++p) {
        const FrameTimes& t = l.frames.emplace_back(TimeFrames(s, l, p, w, h, f.renderer));
        Progress("level {}: frame {} {}x{} {:.2f} ms", l.level, t.preset, w, h, t.medianMs);
      }
  }
  return f;
}

}  // namespace figures
