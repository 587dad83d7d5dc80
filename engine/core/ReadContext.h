#pragma once
// Where a field is being read from, for error messages, and the work left until every
// object of the file exists (references by id).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"

namespace engine {

class GameObject;
class Resources;
class Registry;

using IdMap = std::map<std::string, GameObject*, std::less<>>;

struct ReadContext {
  std::string file;
  std::string object;
  std::string field;
  Resources* resources = nullptr;
  const Registry* registry = nullptr;
  std::vector<std::function<void(const IdMap&)>> deferred;

  [[noreturn]] void Fail(const std::string& problem) const { throw ContentError(file, object, field, problem); }

  // Keeps the current location for a deferred step's errors.
  struct Location {
    std::string file, object, field;
    [[noreturn]] void Fail(const std::string& problem) const { throw ContentError(file, object, field, problem); }
  };
  Location Here() const { return {file, object, field}; }
};

}  // namespace engine
