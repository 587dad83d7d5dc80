/*
 * Runs routines and delayed calls on behalf of host behaviours. Start takes the first step at once
 * and stores the routine only if it has more to do; Arm turns its current wait into a due
 * condition, and Tick resumes it when Due agrees. A null host marks an entry as dropped. While
 * ticking_ is set, stopping only marks and new routines go to incoming_, so entries_ keeps its
 * layout under the running loop; Compact then tidies up.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

RoutineHandle Scheduler::Start(Behaviour& host, Routine routine) {
  if (!routine.Valid() || !host.IsAlive() || !host.gameObject().activeInHierarchy()) return {};
  const std::uint64_t id = nextId_++;
  // During its first step the routine is in no list, so StopAll and DropHost cannot reach it. A
  // changed epoch afterwards keeps it from being queued, even if the host is alive and active.
  const std::uint32_t epoch = host.epoch_;
  bool more = false;
  try {
    more = routine.Step();
  } catch (const std::exception& e) {
    World::ReportHookError(host, "routine", e);
    return RoutineHandle(id);
  }
  if (!more || !host.IsAlive() || !host.gameObject().activeInHierarchy() || epoch != host.epoch_)
    return RoutineHandle(id);
  Entry e;
  e.routine = std::move(routine);
  e.host = &host;
  e.id = id;
  Arm(e, Time::time(), Time::unscaledTime());
  (ticking_ ? incoming_ : entries_).push_back(std::move(e));
  return RoutineHandle(id);
}

// A wait of 2 seconds armed at scaled time 10 gives resumeAt 12. The next wait counts from the
// pass that resumed the routine, so lateness adds up: resumed at 12.01, a 1 second wait ends at
// 13.01.
void Scheduler::Arm(Entry& e, double scaledTime, double realTime) {
  Wait w = e.routine.TakeCurrent();
  e.kind = w.kind;
  e.until = std::move(w.until);
  e.resumeAt = w.kind == Wait::Kind::Seconds       ? scaledTime + w.seconds
               : w.kind == Wait::Kind::RealSeconds ? realTime + w.seconds
                                                   : 0;
}

bool Scheduler::Due(const Entry& e, double scaledTime, double realTime) const {
  switch (e.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::Seconds: return scaledTime >= e.resumeAt;
    case Wait::Kind::RealSeconds: return realTime >= e.resumeAt;
    // A wait without a condition counts as due.
    case Wait::Kind::Until: return !e.until || e.until();
  }
  return true;
}

void Scheduler::Stop(const Behaviour& host, const RoutineHandle& handle) {
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list)
      if (e.host == &host && e.id == handle.Id()) e.host = nullptr;
  if (!ticking_) Compact();
}

void Scheduler::StopAll(const Behaviour& host) {
  for (auto* list : {&entries_, &incoming_})
    for (auto& e : *list)
      if (e.host == &host) e.host = nullptr;
  if (!ticking_) Compact();
}

void Scheduler::DropHost(const Behaviour& host) {
  StopAll(host);
  for (auto& c : calls_)
    if (c.host == &host) c.host = nullptr;
  if (!ticking_) std::erase_if(calls_, [](const Call& c) { return !c.host; });
}

void Scheduler::AddCall(Behaviour& host, std::string method, std::function<void()> call, double dueTime,
                        float repeatRate) {
  calls_.push_back({&host, std::move(method), std::move(call), dueTime, repeatRate});
}

void Scheduler::CancelCalls(const Behaviour& host, std::string_view method) {
  for (auto& c : calls_)
    if (c.host == &host && (method.empty() || c.method == method)) c.host = nullptr;
  if (!ticking_) std::erase_if(calls_, [](const Call& c) { return !c.host; });
}

bool Scheduler::HasCall(const Behaviour& host, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.host == &host && (method.empty() || c.method == method); });
}

void Scheduler::Tick(double scaledTime, double realTime) {
  ticking_ = true;
  lastScaled_ = scaledTime;
  lastReal_ = realTime;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.host || !Due(e, scaledTime, realTime)) continue;
    // Kept separately because the step may clear e.host, and the error report still needs the
    // host. After an exception more stays false and the routine is dropped.
    Behaviour* host = e.host;
    bool more = false;
    try {
      more = e.routine.Step();
    } catch (const std::exception& ex) {
      World::ReportHookError(*host, "routine", ex);
    }
    if (!e.host) continue;  // dropped during its own step
    if (more) {
      Arm(e, scaledTime, realTime);
    } else {
      e.host = nullptr;
    }
  }
  // Delayed calls; a call may add or cancel others.
  const std::size_t callCount = calls_.size();
  // Calls added during the pass lie beyond callCount and wait for the next one.
  for (std::size_t i = 0; i < callCount; ++i) {
    if (!calls_[i].host || scaledTime < calls_[i].dueTime) continue;
    // Copied because the call may add others, and growing calls_ would move the function while it
    // runs.
    std::function<void()> call = calls_[i].call;
    Behaviour* host = calls_[i].host;
    // Updated before the call runs, so a repeating call can cancel itself. Adding to dueTime keeps
    // the rhythm: due at 1.0 with rate 0.5, a pass at 2.2 runs it once and leaves 1.5, so missed
    // turns are made up one per pass. A rate of 0 means once.
    if (calls_[i].repeatRate > 0) {
      calls_[i].dueTime += calls_[i].repeatRate;
    } else {
      calls_[i].host = nullptr;
    }
    try {
      call();
    } catch (const std::exception& ex) {
      World::ReportHookError(*host, "Invoke", ex);
    }
  }
  ticking_ = false;
  Compact();
  std::erase_if(calls_, [](const Call& c) { return !c.host; });
}

void Scheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return !e.host; });
  for (auto& e : incoming_)
    if (e.host) entries_.push_back(std::move(e));
  incoming_.clear();
}

std::size_t Scheduler::RoutineCount() const {
  std::size_t n = 0;
  for (auto& e : entries_) n += e.host ? 1 : 0;
  for (auto& e : incoming_) n += e.host ? 1 : 0;
  return n;
}

// nextId_ is kept, so a handle from before cannot match a routine started later.
void Scheduler::Clear() {
  entries_.clear();
  incoming_.clear();
  calls_.clear();
}

}  // namespace engine
