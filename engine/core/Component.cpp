#include "engine/core/Component.h"

#include <functional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {

const std::string& Component::TypeName() const {
  // Static, because a reference to it is returned.
  static const std::string none;
  return type_ ? type_->name : none;
}

const std::string& Component::sourceFile() const {
  static const std::string none;
  return sourceFile_ ? *sourceFile_ : none;
}

void Component::SetSourceFile(const std::string& file) {
  // Bounded by the content files of the build; kept for the life of the program.
  static std::set<std::string, std::less<>> files;
  sourceFile_ = &*files.insert(file).first;
}

bool Component::IsActiveAndEnabled() const { return gameObject_ && gameObject_->activeInHierarchy() && IsEnabled(); }

}  // namespace engine
