#pragma once
// Switching whole arrays of behaviours or of the objects that carry components.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Extension {

class GenericExtension {
 public:
  // Sets every behaviour's enabled flag, in array order.
  template <class Range>
  static void ToggleBehaviour(bool setActive, const Range& behaviours) {
    for (auto* b : behaviours)
      if (b) b->SetEnabled(setActive);
  }
  // Sets the active state of the object carrying each component, in array order.
  template <class Range>
  static void ToggleComponent(bool setActive, const Range& components) {
    for (auto* c : components)
      if (c) c->gameObject().SetActive(setActive);
  }
};

}  // namespace Extension
