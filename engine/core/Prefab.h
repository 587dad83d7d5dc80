#pragma once
// A template of objects: the parsed JSON of a .prefab file, instantiated on demand.

#include <memory>
#include <string>

#include "engine/core/Json.h"

namespace engine {

struct Prefab {
  std::string path;  // asset path, for error messages
  std::shared_ptr<const Json> document;
};

}  // namespace engine
