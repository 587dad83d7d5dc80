#pragma once
// A switchable component with the frame, step, contact and routine hooks.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;   // physics module
struct Collision; // physics module

// The frame hooks a behaviour type overrides: the world calls no others on it.
enum FrameHooks : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool IsEnabled() const override { return enabled_; }

  // Frame hooks, for active objects and enabled behaviours only.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}

  // Contact and trigger events arrive after each physics step, also while disabled.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Routines: the first step runs inside this call. Dropped when the object goes inactive.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Delayed and repeating calls of a registered method, on scaled time.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

 private:
  friend class World;
  friend class Scheduler;
  bool enabled_ = true;
  bool started_ = false;
  bool startQueued_ = false;
  std::uint32_t epoch_ = 0;  // bumped when its routines and calls are dropped
  int updateIndex_ = -1;     // slot in the world's frame list
};

// Which frame hooks T declares itself or inherits from a class below Behaviour. An override
// out of reach (private) does not compile here rather than go uncalled.
template <class T>
constexpr std::uint8_t FrameHooksOf() {
  using Hook = void (Behaviour::*)();
  std::uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kFixedUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= kLateUpdateHook;
  return hooks;
}

}  // namespace engine
