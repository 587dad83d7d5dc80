#pragma once
// Whole-file text reading: UTF-8, a byte-order mark dropped; only a regular file within the
// size limit (never a FIFO, a device or a folder), through the checked reader.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/FileRead.h"

namespace engine {

struct TextFileResult {
  std::optional<std::string> text;  // none when the file could not be read
  std::string error;                // why, when it could not
};

TextFileResult ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxInputFileBytes);

}  // namespace engine
