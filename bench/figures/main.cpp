// ferrolune_figures: the figures of `make bench`, as one table and as JSON.
//   ferrolune_figures [--json FILE] [--frames N] [--game PATH] [--levels 3,12] [--rounds N] [--simulation-only]
// Drawing runs use a real window when DISPLAY is set (Xvfb), else the offscreen driver.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "bench/figures/Measure.h"
#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

// Every figure goes in as measured, so a value of 0 is written too, where PrintTable drops the row
// or prints "run over". Units are part of most key names because the numbers carry none.
engine::OrderedJson ToJson(const figures::Figures& f, const figures::Setup& s) {
  engine::OrderedJson j;
  j["renderer"] = f.renderer;
  j["windowed"] = s.windowed;
  // getenv gives null for an unset variable, and a string can't be built from null, so unset is
  // written as an empty string.
  const char* threads = std::getenv("LP_NUM_THREADS");
  j["LP_NUM_THREADS"] = threads ? threads : "";
  j["launchToFirstFrame_s"] = f.launchToFirstFrameSeconds;
  const figures::RecordingFigures& rec = f.recording;
  // Microseconds over milliseconds as a percentage is us / 1000 / ms * 100, which shortens to us /
  // 10 / ms: 5 us in a 2 ms frame gives 5 / 10 / 2 = 0.25 %. A frame time of 0 gives 0 rather than
  // an infinity or NaN, which JSON has no number for.
  j["recording"] = {{"us_per_frame", rec.microsecondsPerFrame},
                    {"frame_ms", rec.frameMs},
                    {"share_of_frame_percent", rec.frameMs > 0 ? rec.microsecondsPerFrame / 10 / rec.frameMs : 0},
                    {"bytes_per_minute", rec.bytesPerMinute},
                    {"keep_ms", rec.keepMs},
                    {"allocationsPerFrame", rec.allocationsPerFrame}};
  // Set before the loop so that a run without levels still writes an empty list instead of leaving
  // the key out.
  j["levels"] = engine::OrderedJson::array();
  for (const auto& l : f.levels) {
    engine::OrderedJson e;
    e["level"] = l.level;
    e["scene"] = l.name;
    e["autopilotWon"] = l.won;
    e["simulation_game_s_per_wall_s"] = l.simulationSpeed;
    e["simulationWithStartUp_game_s_per_wall_s"] = l.simulationWithStartUp;
    e["levelLoad_s"] = l.levelLoadSeconds;
    e["peakMemory_MiB"] = l.peakMiB;
    e["allocationsPerFrame_noRender"] = l.allocationsNoRender;
    e["frames"] = engine::OrderedJson::array();
    // The fps comes from the median, not the mean: 16 ms gives 62.5. A median of 0 gives 0 fps and
    // the entry stays in the list.
    for (const auto& t : l.frames)
      e["frames"].push_back({{"preset", t.preset},
                             {"size", fmt::format("{}x{}", t.width, t.height)},
                             {"median_ms", t.medianMs},
                             {"p95_ms", t.p95Ms},
                             {"fps", t.medianMs > 0 ? 1000.0 / t.medianMs : 0},
                             {"allocationsPerFrame", t.allocationsPerFrame},
                             {"drawCalls", t.drawCalls},
                             {"shadowDrawCalls", t.shadowDrawCalls},
                             {"programBinds", t.programBinds},
                             {"textureBinds", t.textureBinds},
                             {"bufferBinds", t.bufferBinds},
                             {"vertices", t.vertices},
                             {"cpu_game_ms", t.gameCpuMs},
                             {"cpu_submit_ms", t.submitCpuMs},
                             {"cpu_driver_ms", t.driverCpuMs}});
    j["levels"].push_back(e);
  }
  return j;
}

void PrintTable(const figures::Figures& f, const figures::Setup& s) {
  const char* threads = std::getenv("LP_NUM_THREADS");
  fmt::print("Ferrolune figures: {}, {}{}\n", f.renderer.empty() ? "no GL" : f.renderer, s.windowed ? "windowed" : "offscreen",
             threads ? fmt::format(", LP_NUM_THREADS={}", threads) : "");
  fmt::print("{:<8} {:<34} {:>12} {:>12} {:>10}\n", "level", "figure", "value", "p95", "alloc/frame");
  // The widths must match those of the heading above, or the columns drift apart. Cells left out
  // print as blanks of the same width.
  auto row = [](const std::string& level, const std::string& what, const std::string& value, const std::string& p95 = "",
                const std::string& allocs = "") { fmt::print("{:<8} {:<34} {:>12} {:>12} {:>10}\n", level, what, value, p95, allocs); };
  if (f.launchToFirstFrameSeconds > 0) row("all", "launch to first frame", fmt::format("{:.3f} s", f.launchToFirstFrameSeconds));
  const figures::RecordingFigures& rec = f.recording;
  // The level is a fixed 9 because RecordingFigures is taken on that level alone, whatever
  // setup.levels asks for.
  row("9", "recording per frame (no drawing)", fmt::format("{:.2f} us", rec.microsecondsPerFrame), "",
      fmt::format("{:.1f}", rec.allocationsPerFrame));
  row("9", "  share of the frame", fmt::format("{:.3f} %", rec.frameMs > 0 ? rec.microsecondsPerFrame / 10 / rec.frameMs : 0));
  // KB here means 1024 bytes; the JSON keeps the plain byte count.
  row("9", "replay size per minute of play", fmt::format("{:.1f} KB", rec.bytesPerMinute / 1024));
  row("9", "replay kept at the attempt's end", fmt::format("{:.2f} ms", rec.keepMs));
  for (const auto& l : f.levels) {
    const std::string n = std::to_string(l.level);
    row(n, "simulation (no drawing)", fmt::format("{:.0f}x", l.simulationSpeed), "", fmt::format("{:.1f}", l.allocationsNoRender));
    row(n, "simulation with start-up", fmt::format("{:.0f}x", l.simulationWithStartUp));
    // A lost run shows up only here and in the JSON; it doesn't change the exit status.
    row(n, "autopilot", l.won ? "won" : "NOT WON");
    row(n, "start to ball (no drawing)", fmt::format("{:.3f} s", l.levelLoadSeconds));
    if (l.peakMiB > 0) row(n, "peak memory (Low, 800x600)", fmt::format("{:.1f} MiB", l.peakMiB));
    // A median of 0 marks a preset and size without timings; its row still appears, so the gap is
    // visible.
    for (const auto& t : l.frames)
      if (t.medianMs > 0) {
        row(n, fmt::format("frame {} {}x{}", t.preset, t.width, t.height), fmt::format("{:.2f} ms", t.medianMs),
            fmt::format("{:.2f} ms", t.p95Ms), fmt::format("{:.1f}", t.allocationsPerFrame));
        // Too long for the columns, so it bypasses row and pads an empty level cell to stay
        // indented under its frame.
        fmt::print("{:<8}   draws {:.0f} (+{:.0f} shadow), binds: program {:.0f} texture {:.0f} buffer {:.0f}, vertices {:.0f}\n", "",
                   t.drawCalls, t.shadowDrawCalls, t.programBinds, t.textureBinds, t.bufferBinds, t.vertices);
        fmt::print("{:<8}   main thread CPU: game {:.2f} ms, scene submission {:.2f} ms, driver {:.2f} ms\n", "", t.gameCpuMs,
                   t.submitCpuMs, t.driverCpuMs);
      } else {
        row(n, fmt::format("frame {} {}x{}", t.preset, t.width, t.height), "run over");
      }
  }
}

// Resolves a name one folder above the one holding this executable: /b/bench/ferrolune_figures
// with "ferrolune" gives /b/ferrolune. The current directory plays no part as long as the link can
// be read.
fs::path BesideMe(const char* name) {
  std::error_code ec;
  // With the error_code a failed read doesn't throw, which matters because main calls this outside
  // its try. The path is then empty and the result is the bare name, relative to the current
  // directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / name;
}

}  // namespace

int main(int argc, char** argv) {
  figures::Setup setup;
  setup.game = BesideMe("ferrolune");
  fs::path json = BesideMe("bench-figures.json");
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Handled before the check for a following value, since this is the one option that takes none
    // and may come last.
    if (a == "--simulation-only") {
      setup.simulationOnly = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "ferrolune_figures: %s needs a value\n", a.c_str());
      return 2;
    }
    // Each branch steps i past its value, so the loop goes on with the next option. atoi gives 0
    // for text that is no number, and the lower bounds turn that into 30 frames or 1 round.
    if (a == "--json") json = argv[++i];
    else if (a == "--frames") setup.frames = std::max(30, std::atoi(argv[++i]));
    else if (a == "--game") setup.game = argv[++i];
    else if (a == "--rounds") setup.rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--levels") {
      // "3,12" adds 3 and then 12. A second --levels adds to the list rather than replacing it.
      std::stringstream list(argv[++i]);
      for (std::string level; std::getline(list, level, ',');) setup.levels.push_back(std::atoi(level.c_str()));
    }
    else {
      std::fprintf(stderr, "ferrolune_figures: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  const char* display = std::getenv("DISPLAY");
  // A DISPLAY that is set but empty counts as no display.
  setup.windowed = display && *display;
  // The process id keeps the folders of two runs at the same time apart.
  setup.scratch = fs::temp_directory_path() / ("ferrolune-figures-" + std::to_string(getpid()));
  try {
    // All measuring ends before any output, so if it throws, no table is printed and a JSON file
    // from an earlier run stays as it was.
    const figures::Figures f = figures::MeasureAll(setup);
    PrintTable(f, setup);
    std::ofstream(json) << ToJson(f, setup).dump(2) << "\n";
    std::printf("figures written to %s\n", json.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ferrolune_figures: %s\n", e.what());
    // The return below skips the clean-up at the end of main, so the scratch folder has to go here
    // as well. Status 1 means a failed run, 2 a wrong command line.
    fs::remove_all(setup.scratch);
    return 1;
  }
  fs::remove_all(setup.scratch);
  return 0;
}
