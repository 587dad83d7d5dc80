#pragma once
// The figures `make bench` reports, each measured on whole runs of the real game.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace figures {

struct Setup {
  std::filesystem::path game;     // the ferrolune executable, for the runs in a process of their own
  std::filesystem::path scratch;  // data folders go under it
  bool windowed = false;          // a real window (DISPLAY) rather than the offscreen driver
  int frames = 360;               // frames timed per preset and size
  std::vector<int> levels;        // build indices to measure; empty for every level
  int rounds = 1;                 // each timing is taken this many times and the best kept
  bool simulationOnly = false;    // only the runs without drawing
};

struct FrameTimes {
  std::string preset;
  int width = 0, height = 0;
  double medianMs = 0, p95Ms = 0;
  double allocationsPerFrame = 0;  // heap allocations per frame of steady play
  // Per frame of steady play, on average: what was sent to GL ...
  double drawCalls = 0, shadowDrawCalls = 0, programBinds = 0, textureBinds = 0, bufferBinds = 0, vertices = 0;
  // ... and the main thread's CPU time: the game's own work, sending the scene, and the
  // driver finishing the frame when it is presented.
  double gameCpuMs = 0, submitCpuMs = 0, driverCpuMs = 0;
};

struct LevelFigures {
  int level = 0;
  std::string name;
  double simulationSpeed = 0;        // game seconds per wall second of the frame loop, nothing drawn
  double simulationWithStartUp = 0;  // the same with the start-up counted
  bool won = false;                  // the autopilot's run without drawing
  double allocationsNoRender = 0;    // per frame of steady play, nothing drawn
  double levelLoadSeconds = 0;       // from the start of the run until the ball is in play, nothing drawn
  std::vector<FrameTimes> frames;
  double peakMiB = 0;                // a whole autopilot run in a process of its own, Low, 800 x 600
};

// What recording every attempt costs, on an autopilot run of Level 9 (its enemies, platform,
// doors and crates make the busiest frames) with nothing drawn.
struct RecordingFigures {
  double microsecondsPerFrame = 0;  // the recorder's work in one frame: its hooks and the ball's steering
  double frameMs = 0;               // a whole frame of the same run, for the share
  double bytesPerMinute = 0;        // the replay file per minute of play
  double keepMs = 0;                // packing and writing the file when the attempt ends
  double allocationsPerFrame = 0;   // the recorder's own, in steady play
};

struct Figures {
  std::string renderer;  // GL_RENDERER of the drawing runs
  double launchToFirstFrameSeconds = 0;
  RecordingFigures recording;
  std::vector<LevelFigures> levels;
};

// Every level of the build, in build order.
Figures MeasureAll(const Setup& setup);

}  // namespace figures
