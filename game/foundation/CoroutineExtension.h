#pragma once
// Factories that create a tween, start its routine on a host behaviour and return it. The
// first step runs inside the call.

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/foundation/CoroutineController.h"

namespace Coroutine {

class CoroutineExtension {
 public:
  using Ptr = CoroutineController::Ptr;

  // Timed: t advances by step × timescale() per step (default: the unscaled frame time).
  static Ptr CreateCoroutine(engine::Behaviour& mb, float step, std::function<void(float)> function,
                             std::function<void()> onComplete = {}, std::function<float()> timescale = {},
                             std::function<engine::Wait()> suspension = {});
  // Frame-counted: t advances by step per step.
  static Ptr CreateCoroutineWithoutTimescale(engine::Behaviour& mb, float step, std::function<void(float)> function,
                                             std::function<void()> onComplete = {},
                                             std::function<engine::Wait()> suspension = {});
  // Wrapper: advances another routine one step per step.
  static Ptr CreateCoroutine(engine::Behaviour& mb, engine::Routine routine, std::function<void()> onComplete = {},
                             std::function<engine::Wait()> suspension = {});
  // While-condition: calls function once per step while condition holds.
  static Ptr CreateCoroutine(engine::Behaviour& mb, std::function<bool()> condition, std::function<void()> function,
                             std::function<void()> onComplete = {}, std::function<engine::Wait()> suspension = {});

  // The timescales callers install: real frame time (the default) and game frame time.
  static float UnscaledFrameTime();
  static float ScaledFrameTime();

 private:
  static Ptr Prepare(std::function<void()> onComplete, std::function<engine::Wait()> suspension);
};

}  // namespace Coroutine
