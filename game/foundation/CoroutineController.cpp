/*
 * Drives a tween or timer as a routine that does one step per pass and ends in Complete. The host
 * resumes the routine while callers change CurrentState from outside; the routine reads that state
 * when it next wakes, so Stop, Pause and Resume only set it. Finish instead runs the completion on
 * the spot and marks it done, which keeps Complete from running it again. _timescale and
 * _suspension are called unchecked, so each must hold a function before a routine that uses it
 * starts.
 */
#include "game/foundation/CoroutineController.h"

namespace Coroutine {

using engine::Routine;
using engine::Wait;

CoroutineController::CoroutineController(float step, std::function<void(float)> function)
    : _step(step), _function(std::move(function)) {}

CoroutineController::Ptr CoroutineController::OnComplete(std::function<void()> onComplete) {
  _onComplete = std::move(onComplete);
  return shared_from_this();
}

// Called again on each pass, so a change made in mid-run applies from the next step.
CoroutineController::Ptr CoroutineController::SetTimescale(std::function<float()> timescale) {
  _timescale = std::move(timescale);
  return shared_from_this();
}

CoroutineController::Ptr CoroutineController::SetSuspension(std::function<Wait()> suspension) {
  _suspension = std::move(suspension);
  return shared_from_this();
}

CoroutineController::Ptr CoroutineController::SkipCompletionOnStop() {
  _skipCompletionOnStop = true;
  return shared_from_this();
}

void CoroutineController::Stop() {
  if (CurrentState == State::Running || CurrentState == State::Paused) CurrentState = State::Finished;
}

void CoroutineController::Finish() {
  if (CurrentState != State::Running && CurrentState != State::Paused) return;
  CurrentState = State::Finished;
  // Called from the routine's own completion: that completion is already running.
  if (_completing) return;
  // Complete reads this. A tween finished after its last step leaves the loop without reaching the
  // stop test and would otherwise complete twice.
  _completedByFinish = true;
  if (_onComplete) _onComplete();
}

void CoroutineController::Pause() {
  if (CurrentState == State::Running) CurrentState = State::Paused;
}

void CoroutineController::Resume() {
  if (CurrentState == State::Paused) CurrentState = State::Running;
}

void CoroutineController::Complete(bool callFunction) {
  if (_completedByFinish) return;
  if (_skipCompletionOnStop && CurrentState == State::Finished) return;  // stopped after its last step
  // Lets a Finish made from the callbacks below return without running _onComplete a second time.
  _completing = true;
  if (callFunction && _function) _function(1.0f);
  if (_onComplete) _onComplete();
  CurrentState = State::Finished;
  _completing = false;
}

// Every routine keeps its controller alive (`self`) for as long as it runs. The order in each
// pass is the same: end test, pause hold, stop test, work, suspension.

Routine CoroutineController::StartCoroutine() {
  const Ptr self = shared_from_this();
  CurrentState = State::Running;
  float t = 0.0f;
  while (t < 1.0f) {
    while (CurrentState == State::Paused) co_yield Wait::NextFrame();
    if (Halted()) co_return;
    if (_function) _function(t);
    // With a step of 2 and a timescale of 0.25 the function gets 0, 0.5 and, from Complete, 1.
    // While the timescale is 0 it gets the same t again and again.
    t += _step * _timescale();
    co_yield _suspension();
  }
  Complete(true);
}

Routine CoroutineController::StartCoroutineWithoutTimescale() {
  const Ptr self = shared_from_this();
  CurrentState = State::Running;
  float t = 0.0f;
  for (bool first = true;; first = false) {
    if (!first) t += _step;
    // A step of 0.25 gives 0, 0.25, 0.5 and 0.75, then the final 1 from Complete.
    if (!(t < 1.0f)) break;
    while (CurrentState == State::Paused) co_yield Wait::NextFrame();
    if (Halted()) co_return;
    if (_function) _function(t);
    co_yield _suspension();
  }
  Complete(true);
}

Routine CoroutineController::StartCoroutineEnumerator(Routine routine) {
  const Ptr self = shared_from_this();
  CurrentState = State::Running;
  // The wrapped routine's own waits are ignored: it advances one step per pass.
  while (routine.Step()) {
    while (CurrentState == State::Paused) co_yield Wait::NextFrame();
    if (Halted()) co_return;
    co_yield _suspension();
  }
  Complete(false);
}

// Both callables are taken by value so that they live in the coroutine frame; references could
// dangle after the first wait.
Routine CoroutineController::StartCoroutine(std::function<bool()> condition, std::function<void()> function) {
  const Ptr self = shared_from_this();
  CurrentState = State::Running;
  while (condition && condition()) {
    while (CurrentState == State::Paused) co_yield Wait::NextFrame();
    if (Halted()) co_return;
    if (function) function();
    co_yield _suspension();
  }
  Complete(false);
}

}  // namespace Coroutine
