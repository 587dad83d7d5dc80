#include "engine/core/Json.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/ContentError.h"

namespace engine {

Json ParseJson(const std::string& text, const std::string& fileForErrors) {
  try {
    return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    throw ContentError(fileForErrors, "", "", std::string("not valid JSON (") + e.what() + ")");
  }
}

Json ReadJsonFile(const std::filesystem::path& path, const std::string& fileForErrors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(fileForErrors, "", "", "file not found");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), fileForErrors);
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = path.string() + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size() &&
                       std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
