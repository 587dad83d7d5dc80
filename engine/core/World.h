#pragma once
// Owns every GameObject and runs their hooks in the engine's frame order.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
  template <class T>
  T* FindObjectOfType() const {
    for (auto& go : objects_)
      if (go->activeInHierarchy())
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& go : objects_)
      if (go->activeInHierarchy())
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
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

  // Errors thrown by hooks are reported here and do not stop the frame.
  static void ReportHookError(const Component& c, const char* hook, const std::exception& e);
  // The first error a hook threw (a level without its start, a missing asset, a fault in game
  // code), as one line naming the component, the hook and the object: the game cannot go on
  // with it. The ones after it are dropped.
  const std::optional<std::string>& hookError() const { return hookError_; }

 private:
  void Register(GameObject& object);
  // Recomputes active-in-hierarchy below an object and runs the hooks of what changed.
  void Propagate(GameObject& object, bool parentActive);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c, bool dropRoutines);
  void QueueStart(Behaviour& b);
  void TearDown(GameObject& object);            // OnDisable/OnDestroy, unlink, mark dead
  template <class F>
  void ForEachStarted(F&& hook, const char* name);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Behaviour*> behaviours_;  // frame list; null slots are compacted at frame end
  std::vector<Behaviour*> startQueue_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  Scheduler scheduler_;
  bool frameListDirty_ = false;
  int activeSceneIndex_ = 0;
  std::optional<std::string> hookError_;
};

}  // namespace engine
