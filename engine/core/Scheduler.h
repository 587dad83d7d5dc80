#pragma once
// Runs the routines and delayed calls of behaviours, once per frame after Update.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class Scheduler {
 public:
  RoutineHandle Start(Behaviour& host, Routine routine);
  void Stop(const Behaviour& host, const RoutineHandle& handle);
  void StopAll(const Behaviour& host);

  void AddCall(Behaviour& host, std::string method, std::function<void()> call, double dueTime,
               float repeatRate);
  void CancelCalls(const Behaviour& host, std::string_view method);  // "" cancels all
  bool HasCall(const Behaviour& host, std::string_view method) const;

  // One pass: resumes due routines, then runs due calls. Times are seconds since start.
  void Tick(double scaledTime, double realTime);
  // Drops everything a host owns (deactivated or destroyed). Safe from inside a step.
  void DropHost(const Behaviour& host);

  std::size_t RoutineCount() const;
  void Clear();

 private:
  struct Entry {
    Routine routine;
    Behaviour* host = nullptr;  // null once dropped
    std::uint64_t id = 0;
    Wait::Kind kind = Wait::Kind::NextFrame;
    double resumeAt = 0;
    std::function<bool()> until;
  };
  struct Call {
    Behaviour* host = nullptr;
    std::string method;
    std::function<void()> call;
    double dueTime = 0;
    float repeatRate = -1;  // below 0: once
  };
  void Arm(Entry& e, double scaledTime, double realTime);
  bool Due(const Entry& e, double scaledTime, double realTime) const;
  void StepEntry(std::size_t index);
  void Compact();

  std::vector<Entry> entries_;
  std::vector<Entry> incoming_;  // started while a pass runs
  std::vector<Call> calls_;
  std::uint64_t nextId_ = 1;
  bool ticking_ = false;
  double lastScaled_ = 0, lastReal_ = 0;
};

}  // namespace engine
