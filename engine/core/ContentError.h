#pragma once
// A broken content file: one message naming the file, the object and the field.

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string object, std::string field, const std::string& problem);
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}

  const std::string& file() const { return file_; }
  const std::string& object() const { return object_; }
  const std::string& field() const { return field_; }

 private:
  std::string file_, object_, field_;
};

}  // namespace engine
