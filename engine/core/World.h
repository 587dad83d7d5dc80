#pragma once
// Owns every GameObject and runs their hooks in the engine's frame order.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Behaviour;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Takes a built hierarchy in and runs its creation hooks (Awake, OnEnable) at once.
  GameObject& Adopt(std::unique_ptr<GameObject> root, Transform* parent = nullptr);
  // Takes several roots in, then runs the creation hooks of all of them in order.
  void AdoptAll(std::vector<std::unique_ptr<GameObject>> roots, int sceneIndex);
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);

  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);

  // Every root in creation order, with its scene index (-1 for kept objects).
  const std::vector<Transform*>& Roots() const { return roots_; }
  std::vector<GameObject*> RootObjectsOfScene(int sceneIndex) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;  // active objects only, like a path-free lookup
  // Components of a type on active objects, in creation order. Each type's components are
  // listed once and the list is kept until a component is added or removed anywhere.
  template <class T>
  T* FindObjectOfType() const {
    const TypeList& list = ListOf<T>();
    for (const TypeEntry& e : list.entries)
      if (e.owner->activeInHierarchy()) return static_cast<T*>(e.component);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachObjectOfType<T>([&out](T& t) { out.push_back(&t); });
    return out;
  }
  // FindObjectsOfType without the vector. visit must not add or remove components at once
  // (Destroy waits for the end of the frame, so it may call that); the walk stops if it does.
  template <class T, class F>
  void ForEachObjectOfType(F&& visit) const {
    const TypeList& list = ListOf<T>();
    const std::uint64_t version = componentsVersion_;
    for (std::size_t i = 0; i < list.entries.size() && version == componentsVersion_; ++i) {
      const TypeEntry e = list.entries[i];
      if (e.owner->activeInHierarchy()) visit(*static_cast<T*>(e.component));
    }
  }
  std::size_t ObjectCount() const { return objects_.size(); }

  // The frame phases, called by Engine.
  void RunPendingStarts();
  void FixedUpdate();
  void Update();
  void RunScheduler(double scaledTime, double realTime);
  void LateUpdate();
  void FlushDestroys();
  // Destroys every root of a scene at once (scene unload).
  void UnloadScene(int sceneIndex);
  void Clear();

  Scheduler& scheduler() { return scheduler_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  void SetActiveSceneIndex(int index) { activeSceneIndex_ = index; }

  // Called by GameObject and Behaviour when activation changes.
  void OnActivationChanged(GameObject& object);
  void OnEnabledChanged(Behaviour& behaviour);
  void OnParentChanged(Transform& transform, Transform* oldParent);
  void OnComponentAdded(Component& component);
  // Counts, across every world, the changes to what a walk below an object meets: objects and
  // components that join or leave, activation, parents, behaviours switched on or off. Lists
  // gathered by such a walk stay good while it stands still.
  static std::uint64_t HierarchyChanges();
  // Runs rebuild when the hierarchy changed since `seen` was taken, then takes it again: for
  // lists gathered by such a walk.
  template <class Rebuild>
  static void RefreshOnHierarchyChange(std::uint64_t& seen, Rebuild&& rebuild) {
    if (const std::uint64_t now = HierarchyChanges(); seen != now) {
      rebuild();
      seen = now;
    }
  }

  // Errors thrown by hooks are reported here and do not stop the frame.
  static void ReportHookError(const Component& c, const char* hook, const std::exception& e);
  // The first error a hook threw (a level without its start, a missing asset, a fault in game
  // code), as one line naming the component, the hook and the object: the game cannot go on
  // with it. The ones after it are dropped.
  const std::optional<std::string>& hookError() const { return hookError_; }

 private:
  struct TypeEntry {
    void* component;  // a T*, as dynamic_cast gave it
    GameObject* owner;
  };
  struct TypeList {
    std::uint64_t version = ~std::uint64_t{0};
    std::vector<TypeEntry> entries;
  };
  template <class T>
  const TypeList& ListOf() const {
    TypeList& list = typeLists_[std::type_index(typeid(T))];
    if (list.version == componentsVersion_) return list;
    list.entries.clear();
    for (auto& go : objects_)
      for (auto& c : go->components())
        if (T* t = dynamic_cast<T*>(c.get())) list.entries.push_back({t, go.get()});
    list.version = componentsVersion_;
    return list;
  }
  // Every change to the set of components; the type lists are rebuilt after one.
  void ComponentsChanged() {
    ++componentsVersion_;
    HierarchyChanged();
  }
  static void HierarchyChanged();

  void Register(GameObject& object);
  // Recomputes active-in-hierarchy below an object and runs the hooks of what changed.
  void Propagate(GameObject& object, bool parentActive);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c, bool dropRoutines);
  void QueueStart(Behaviour& b);
  void TearDown(GameObject& object);            // OnDisable/OnDestroy, unlink, mark dead
  void AddToFrameList(Behaviour& b);
  void AddHookSlots(std::size_t slot);  // lists the slot under each hook its behaviour's type overrides
  void RemoveFromFrameList(Behaviour& b);
  void CompactFrameList();
  template <class F>
  void ForEachStarted(std::uint8_t which, F&& hook, const char* name);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Behaviour*> behaviours_;  // frame list; null slots are compacted at frame end
  static constexpr std::size_t kFrameHookKinds = 3;
  std::vector<std::uint32_t> hookSlots_[kFrameHookKinds];  // per hook, the slots that have it, in order
  std::vector<Behaviour*> startQueue_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  Scheduler scheduler_;
  bool frameListDirty_ = false;
  int activeSceneIndex_ = 0;
  std::optional<std::string> hookError_;
  std::uint64_t componentsVersion_ = 0;
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
};

}  // namespace engine
