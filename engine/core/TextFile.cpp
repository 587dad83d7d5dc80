/*
 * Turns a read failure into a result with a message, so a caller tests text instead of catching
 * FileReadError.
 */
#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/FileRead.h"

namespace engine {

TextFileResult ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return {std::nullopt, std::strerror(EISDIR)};
  std::string text;
  try {
    text = ReadRegularFile(file, maxBytes);
  } catch (const FileReadError& e) {
    // The system's own wording replaces the reader's message only when the file is missing.
    return {std::nullopt, e.kind() == FileReadError::Kind::Missing ? std::strerror(ENOENT) : e.what()};
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return {std::move(text), {}};
}

}  // namespace engine
