#pragma once
// Save file content that cannot be turned into a record: bad Base64, cipher or record text.

#include <stdexcept>
#include <string>

namespace System {

class SaveFormatError : public std::runtime_error {
 public:
  explicit SaveFormatError(const std::string& problem) : std::runtime_error("save file: " + problem) {}
};

}  // namespace System
