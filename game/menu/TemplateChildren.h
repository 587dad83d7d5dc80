#pragma once
// Finding the parts of an instantiated template by child positions, as the windows' templates
// are described.

#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace GUI::Menu {

// The object at a path of child positions below root, or null when the template has none.
inline engine::Transform* ChildAt(engine::Transform& root, std::initializer_list<int> path) {
  engine::Transform* t = &root;
  for (const int i : path) {
    if (i < 0 || i >= t->childCount()) return nullptr;
    t = t->GetChild(i);
  }
  return t;
}

// The first component of that kind on the object at the path or below it, or null.
template <class T>
T* FirstAt(engine::Transform& root, std::initializer_list<int> path) {
  engine::Transform* t = ChildAt(root, path);
  return t ? t->gameObject().GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace GUI::Menu
