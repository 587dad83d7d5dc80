#pragma once
// One running tween or timer: a callback fed a progress t from 0 to 1, then an optional
// completion. Created by CoroutineExtension, which starts its routine on a host behaviour.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Routine.h"

namespace Coroutine {

enum class State : std::int32_t { Running = 0, Paused = 1, Finished = 2 };

class CoroutineController : public std::enable_shared_from_this<CoroutineController> {
 public:
  using Ptr = std::shared_ptr<CoroutineController>;

  State CurrentState = State::Running;

  CoroutineController() = default;
  CoroutineController(float step, std::function<void(float)> function);

  Ptr OnComplete(std::function<void()> onComplete);
  Ptr SetTimescale(std::function<float()> timescale);
  Ptr SetSuspension(std::function<engine::Wait()> suspension);
  // A stop is honoured at the next step, so by default a tween stopped after its last step
  // still completes there. With this set, a stopped tween never makes its final step nor runs
  // its completion: for callers whose completion must not act once a newer tween took over.
  Ptr SkipCompletionOnStop();

  // Silent end, honoured at the routine's next step.
  void Stop();
  // Ends now and runs the completion callback now; the routine never completes on its own
  // afterwards. During the routine's own completion it only ends the tween: the completion
  // runs once.
  void Finish();
  // A paused tween holds, without steps, until Resume.
  void Pause();
  void Resume();

  // The four routines; each must be started on a host (CoroutineExtension does).
  engine::Routine StartCoroutine();
  engine::Routine StartCoroutineWithoutTimescale();
  engine::Routine StartCoroutineEnumerator(engine::Routine routine);
  engine::Routine StartCoroutine(std::function<bool()> condition, std::function<void()> function);

 private:
  friend class CoroutineExtension;
  // Shared between the routines: the pause hold and the stop test. True when the routine ends.
  bool Halted() const { return CurrentState == State::Finished; }
  void Complete(bool callFunction);

  float _step = 0;
  std::function<void(float)> _function;
  std::function<void()> _onComplete;
  std::function<float()> _timescale;
  std::function<engine::Wait()> _suspension;
  bool _completedByFinish = false;
  bool _completing = false;
  bool _skipCompletionOnStop = false;
};

}  // namespace Coroutine
