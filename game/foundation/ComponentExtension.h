#pragma once
// Get-or-add look-ups of components.

#include "engine/core/GameObject.h"

namespace Extension {

class ComponentExtension {
 public:
  template <class T>
  static T& GetAddComponent(engine::GameObject& go) {
    if (T* existing = go.GetComponent<T>()) return *existing;
    return go.AddComponent<T>();
  }
  // The first one on go or its descendants; if none, a new one on go itself.
  template <class T>
  static T& GetAddComponentInChildren(engine::GameObject& go, bool includeInactive) {
    if (T* existing = go.GetComponentInChildren<T>(includeInactive)) return *existing;
    return go.AddComponent<T>();
  }
};

}  // namespace Extension
