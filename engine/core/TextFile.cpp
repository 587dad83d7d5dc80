/*
 * Reads a whole file in one go and returns either its text or the system's wording of the error.
 */
#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

TextFileResult ReadTextFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Checked first because some platforms let a directory be opened as a stream.
  if (std::filesystem::is_directory(file, ec)) return {std::nullopt, std::strerror(EISDIR)};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, std::strerror(errno ? errno : ENOENT)};
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return {std::nullopt, std::strerror(EIO)};
  std::string text = std::move(content).str();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return {std::move(text), {}};
}

}  // namespace engine
