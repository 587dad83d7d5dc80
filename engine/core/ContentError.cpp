/*
 * Builds the message of a content error from whichever parts are known.
 */
#include "engine/core/ContentError.h"

namespace engine {

namespace {
// Gives, for example: a.json: object "door", field "speed": expected a number. An empty file name
// becomes "content".
std::string Compose(const std::string& file, const std::string& object, const std::string& field,
                    const std::string& problem) {
  std::string m = file.empty() ? std::string("content") : file;
  if (!object.empty()) m += ": object \"" + object + "\"";
  if (!field.empty()) m += ", field \"" + field + "\"";
  return m + ": " + problem;
}
}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string object, std::string field, const std::string& problem)
    : std::runtime_error(Compose(file, object, field, problem)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)) {}

}  // namespace engine
