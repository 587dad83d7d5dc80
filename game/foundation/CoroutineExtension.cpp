/*
 * Builds a controller, fills in its settings and hands the matching routine to the host behaviour.
 * Prepare covers what the factories share, the completion and the wait between steps; each factory
 * then adds its own part. The settings are written straight into the controller's private fields,
 * as its friend, and must be in place before the routine starts, because the first step already
 * uses them. The routine holds its own pointer to the controller, so callers may drop the returned
 * one.
 */
#include "game/foundation/CoroutineExtension.h"

#include "engine/core/Time.h"

namespace Coroutine {

float CoroutineExtension::UnscaledFrameTime() { return engine::Time::unscaledDeltaTime(); }
// A frame time of 0.02 at time scale 0.5 gives 0.01; at time scale 0 a tween using this stands
// still.
float CoroutineExtension::ScaledFrameTime() { return engine::Time::unscaledDeltaTime() * engine::Time::timeScale(); }

CoroutineExtension::Ptr CoroutineExtension::Prepare(std::function<void()> onComplete,
                                                    std::function<engine::Wait()> suspension) {
  auto controller = std::make_shared<CoroutineController>();
  if (onComplete) controller->_onComplete = std::move(onComplete);
  // The routines call _suspension without a check, so it needs a default.
  controller->_suspension = suspension ? std::move(suspension) : [] { return engine::Wait::NextFrame(); };
  return controller;
}

CoroutineExtension::Ptr CoroutineExtension::CreateCoroutine(engine::Behaviour& mb, float step,
                                                            std::function<void(float)> function,
                                                            std::function<void()> onComplete,
                                                            std::function<float()> timescale,
                                                            std::function<engine::Wait()> suspension) {
  Ptr c = Prepare(std::move(onComplete), std::move(suspension));
  c->_step = step;
  c->_function = std::move(function);
  // The step acts as a rate: a step of 2 with frame times of 0.02 adds 0.04 per pass, about 25
  // passes in all.
  c->_timescale = timescale ? std::move(timescale) : &UnscaledFrameTime;
  mb.StartCoroutine(c->StartCoroutine());
  return c;
}

CoroutineExtension::Ptr CoroutineExtension::CreateCoroutineWithoutTimescale(engine::Behaviour& mb, float step,
                                                                            std::function<void(float)> function,
                                                                            std::function<void()> onComplete,
                                                                            std::function<engine::Wait()> suspension) {
  Ptr c = Prepare(std::move(onComplete), std::move(suspension));
  c->_step = step;
  c->_function = std::move(function);
  // No timescale is set, as this routine does not read one.
  mb.StartCoroutine(c->StartCoroutineWithoutTimescale());
  return c;
}

CoroutineExtension::Ptr CoroutineExtension::CreateCoroutine(engine::Behaviour& mb, engine::Routine routine,
                                                            std::function<void()> onComplete,
                                                            std::function<engine::Wait()> suspension) {
  Ptr c = Prepare(std::move(onComplete), std::move(suspension));
  // The host runs the wrapper, which alone advances the routine moved into it.
  mb.StartCoroutine(c->StartCoroutineEnumerator(std::move(routine)));
  return c;
}

CoroutineExtension::Ptr CoroutineExtension::CreateCoroutine(engine::Behaviour& mb, std::function<bool()> condition,
                                                            std::function<void()> function,
                                                            std::function<void()> onComplete,
                                                            std::function<engine::Wait()> suspension) {
  Ptr c = Prepare(std::move(onComplete), std::move(suspension));
  // If condition is false at the outset, the completion runs inside this call, so an OnComplete
  // chained to the result comes too late.
  mb.StartCoroutine(c->StartCoroutine(std::move(condition), std::move(function)));
  return c;
}

}  // namespace Coroutine
