/*
 * Connects a behaviour to its world: enabling notifies the world, while coroutines and delayed
 * calls go to the world's scheduler under this behaviour as owner. Starting work requires a
 * current engine. Stopping, cancelling and querying do nothing or answer false without one.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
World* WorldOf(const Behaviour&) {
  Engine* e = Engine::TryCurrent();
  return e ? &e->world() : nullptr;
}
}  // namespace

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is already stored, so a behaviour outside the world or under an inactive object
  // changes silently.
  if (!gameObject().IsInWorld()) return;
  if (World* w = WorldOf(*this); w && gameObject().activeInHierarchy()) w->OnEnabledChanged(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  return Engine::Current().world().scheduler().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
  if (World* w = WorldOf(*this)) w->scheduler().Stop(*this, handle);
}

void Behaviour::StopAllCoroutines() {
  if (World* w = WorldOf(*this)) w->scheduler().StopAll(*this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
  // A single call shares the repeating path, with -1 in place of an interval.
  InvokeRepeating(method, delay, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
  Engine& engine = Engine::Current();
  const MethodInfo* info = Type() ? Type()->FindMethod(method) : nullptr;
  // An unknown name fails here, at the request, not when the call falls due.
  if (!info || info->takesArgument)
    throw std::invalid_argument("no callable method \"" + std::string(method) + "\" on " + TypeName());
  // The closure holds a bare pointer to this behaviour, so the scheduled call must not outlive it.
  auto call = [this, info] { info->call(*this, Argument{}); };
  engine.world().scheduler().AddCall(*this, std::string(method), call, Time::time() + delay, rate);
}

void Behaviour::CancelInvoke() { CancelInvoke(""); }

void Behaviour::CancelInvoke(std::string_view method) {
  if (World* w = WorldOf(*this)) w->scheduler().CancelCalls(*this, method);
}

bool Behaviour::IsInvoking(std::string_view method) const {
  World* w = WorldOf(*this);
  return w && w->scheduler().HasCall(*this, method);
}

}  // namespace engine
