#pragma once
// An object in a scene: name, tag, layer, activation, one Transform and its components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Counts layer changes on every object, so that lists sorted by layer know when to look again.
  static std::uint64_t LayerChanges();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  // Build index of the scene this object belongs to; -1 for objects kept across loads.
  int sceneIndex() const;
  // Hands a child to this object while neither is in a world yet (scene building).
  void AdoptChild(std::unique_ptr<GameObject> child);
  bool IsDestroying() const { return destroying_; }
  // False while the object is still being built (scene loading), before any hook ran.
  bool IsInWorld() const { return world_ != nullptr; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Adds a component made elsewhere (the registry's factories).
  Component& AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first in hierarchy order; this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>(includeInactive, [&](T& t) { out.push_back(&t); });
    return out;
  }
  // Calls visit(T&) for each component GetComponentsInChildren would list, in the same order,
  // without building the list.
  template <class T, class F>
  void ForEachComponentInChildren(bool includeInactive, F&& visit) const {
    VisitHierarchy(includeInactive, [&](const GameObject& go) {
      for (auto& c : go.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
      return true;
    });
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  // Visits this object and its descendants in hierarchy order until visit returns false.
  template <class F>
  bool VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    return VisitSubtree(includeInactive, visit);
  }
  // Below an active object the active ones are those active themselves: their hierarchy flag
  // may not be set yet while an activation reaches them (a parent's Awake sees its children).
  template <class F>
  bool VisitSubtree(bool includeInactive, F& visit) const {
    if (!visit(*this)) return false;
    for (Transform* child : transform_->children()) {
      const GameObject& go = child->gameObject();
      if (!includeInactive && !go.activeSelf_) continue;
      if (!go.VisitSubtree(includeInactive, visit)) return false;
    }
    return true;
  }
  void RefreshActiveInHierarchy();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool registered_ = false;  // hooks run once the world has taken it in
  int sceneIndex_ = 0;
  World* world_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> ownedChildren_;  // until the world takes them
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
