#pragma once
// The engine's clocks. Read through the static accessors; the running Engine owns the state.

#include <cstdint>

namespace engine {

struct DateTime {
  // Seconds since the Unix epoch, local time.
  double seconds = 0;
  double operator-(const DateTime& other) const { return seconds - other.seconds; }
};

struct Clock {
  float timeScale = 1;
  float unscaledDeltaTime = 0;
  float deltaTime = 0;
  float fixedDeltaTime = 0.02f;
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start
  double fixedAccumulator = 0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
  double startEpochSeconds = 0;  // wall clock at start, for the date-time clock
  double startSteadySeconds = 0;  // monotonic clock at start, for the real running time
  // The date-time clock and the running time follow the frames, as in headless runs, also in
  // a window (a replay plays its recorded frame times).
  bool simulated = false;

  // The monotonic wall clock, in seconds.
  static double SteadyNow();
};

class Time {
 public:
  static float timeScale();
  static void SetTimeScale(float scale);
  // Scaled frame time; inside a fixed step, the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  // Real seconds since start as the frames count them: each frame's time capped at 1/3 s.
  static double unscaledTime();
  // The program's running time, untouched by time scale, pause and the frame-time cap (a
  // long load counts in full); in headless and fixed-step runs the simulated clock.
  static double realtimeSinceStartup();
  static std::int64_t frameCount();
  // Local date and time; in headless runs it advances with the simulated frames.
  static DateTime Now();
};

}  // namespace engine
