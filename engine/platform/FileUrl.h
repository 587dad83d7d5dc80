#pragma once
// The file:// address of a local file, its path percent-encoded (a blank, '%', '#', '?' and
// every byte outside the unreserved letters), so that any install folder makes a valid,
// openable address.

#include <filesystem>
#include <string>

namespace engine {

std::string FileUrl(const std::filesystem::path& absolutePath);

}  // namespace engine
