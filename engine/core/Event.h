#pragma once
// Multicast callbacks, invoked in subscription order. Subscribing or unsubscribing while an
// invocation runs is safe: new subscribers are called from the next invocation on, removed
// ones are not called again.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using Subscription = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Subscription Subscribe(Callback callback) {
    Subscription id = nextId_++;
    slots_.push_back({id, std::make_shared<Callback>(std::move(callback))});
    return id;
  }
  // The C# spelling, for code that never unsubscribes.
  Event& operator+=(Callback callback) {
    Subscribe(std::move(callback));
    return *this;
  }
  void Unsubscribe(Subscription id) {
    for (auto& s : slots_)
      if (s.id == id) s.callback = nullptr;
    Compact();
  }
  void Clear() {
    for (auto& s : slots_) s.callback = nullptr;
    Compact();
  }
  bool Empty() const {
    for (auto& s : slots_)
      if (s.callback) return false;
    return true;
  }

  void Invoke(Args... args) {
    ++depth_;
    struct Guard {
      Event* e;
      ~Guard() {
        if (--e->depth_ == 0) e->Compact();
      }
    } guard{this};
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!slots_[i].callback) continue;
      std::shared_ptr<Callback> callback = slots_[i].callback;  // the slot may go while it runs
      (*callback)(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Slot {
    Subscription id;
    std::shared_ptr<Callback> callback;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(slots_, [](const Slot& s) { return !s.callback; });
  }
  std::vector<Slot> slots_;
  Subscription nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
