/*
 * Answers a component's type name and whether it is live, from pointers that may still be null.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {

const std::string& Component::TypeName() const {
  // Static, because a reference to it is returned.
  static const std::string none;
  return type_ ? type_->name : none;
}

bool Component::IsActiveAndEnabled() const { return gameObject_ && gameObject_->activeInHierarchy() && IsEnabled(); }

}  // namespace engine
