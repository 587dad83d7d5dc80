#pragma once
// Routines: C++20 coroutines stepped once per resume. Each step ends by yielding a Wait.

#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// What a routine waits for before its next step.
struct Wait {
  enum class Kind : std::uint8_t { NextFrame, Seconds, RealSeconds, Until };
  Kind kind = Kind::NextFrame;
  float seconds = 0;
  std::function<bool()> until;

  static Wait NextFrame() { return {}; }
  // Seconds of scaled game time.
  static Wait Seconds(float s) { return {Kind::Seconds, s, {}}; }
  // Seconds of real (unscaled) time.
  static Wait RealSeconds(float s) { return {Kind::RealSeconds, s, {}}; }
  static Wait Until(std::function<bool()> predicate) { return {Kind::Until, 0, std::move(predicate)}; }
};

class Routine {
 public:
  struct promise_type {
    Wait current;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Wait wait) {
      current = std::move(wait);
      return {};
    }
    std::suspend_always yield_value(std::nullptr_t) {
      current = Wait{};
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Runs one step. True while the routine has further steps; rethrows what the step threw.
  bool Step() {
    if (Done()) return false;
    handle_.resume();
    if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, {}));
    return !handle_.done();
  }
  // What the last step yielded.
  const Wait& Current() const { return handle_.promise().current; }
  Wait TakeCurrent() { return std::move(handle_.promise().current); }

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a routine started on a behaviour, so it can be stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  std::uint64_t id_ = 0;
};

}  // namespace engine
