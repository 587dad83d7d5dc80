/*
 * Answers time queries from the current Engine's clock, looked up afresh on each call, so an
 * Engine must be current. Running time and date switch to system clocks only when no frame-driven
 * mode is on.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace engine {

namespace {
Clock& C() { return Engine::Current().clock(); }
}  // namespace

float Time::timeScale() { return C().timeScale; }
// A negative scale is stored as 0: scaled time can be halted but not reversed.
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
float Time::deltaTime() {
  const Clock& c = C();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
double Time::time() { return C().time; }
double Time::unscaledTime() { return C().unscaledTime; }
std::int64_t Time::frameCount() { return C().frameCount; }

double Clock::SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Time::realtimeSinceStartup() {
  Engine& e = Engine::Current();
  if (e.options().headless || e.options().fixedDeltaTime || e.clock().simulated) return e.clock().unscaledTime;
  return Clock::SteadyNow() - e.clock().startSteadySeconds;
}

DateTime Time::Now() {
  Engine& e = Engine::Current();
  // Frame-driven date: a start of 1000 s plus 2.5 s of unscaled frame time gives 1002.5, whatever
  // the real clock says.
  if (e.options().headless || e.options().fixedDeltaTime || e.clock().simulated)
    return {e.clock().startEpochSeconds + e.clock().unscaledTime};
  using namespace std::chrono;
  return {duration<double>(system_clock::now().time_since_epoch()).count()};
}

}  // namespace engine
