#pragma once
// Base of everything the engine owns, and the weak handle that crosses objects.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Liveness {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object() : liveness_(std::make_shared<detail::Liveness>()) {}
  virtual ~Object() { liveness_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return liveness_->alive; }
  const std::shared_ptr<detail::Liveness>& Liveness() const { return liveness_; }

 protected:
  // Called by the engine when the object is destroyed; every Ref reads null from here on.
  void MarkDestroyed() { liveness_->alive = false; }
  friend class World;

 private:
  std::shared_ptr<detail::Liveness> liveness_;
};

// Thrown when code reaches through a Ref whose target is gone.
class NullReference : public std::logic_error {
 public:
  explicit NullReference(const std::string& what) : std::logic_error(what) {}
};

// A weak handle: reads as null once its target is destroyed, so it never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) liveness_ = target->Liveness();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return liveness_ && liveness_->alive ? ptr_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset() {
    liveness_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T& Checked() const {
    T* p = Get();
    if (!p) throw NullReference("reference to a destroyed or missing object");
    return *p;
  }

  std::shared_ptr<detail::Liveness> liveness_;
  T* ptr_ = nullptr;
};

}  // namespace engine
