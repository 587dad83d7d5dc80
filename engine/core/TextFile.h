#pragma once
// Whole-file text reading: UTF-8, a byte-order mark dropped.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct TextFileResult {
  std::optional<std::string> text;  // none when the file could not be read
  std::string error;                // why, when it could not
};

TextFileResult ReadTextFile(const std::filesystem::path& file);

}  // namespace engine
