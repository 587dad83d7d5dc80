#pragma once
// The JSON types used for scene files, prefabs, settings and records.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FileWrite.h"

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Parses text that may hold comments; throws ContentError naming the file, the line and the
// field on bad JSON, and on nesting deeper than 256 levels.
Json ParseJson(const std::string& text, const std::string& fileForErrors);
// Reads and parses a regular file of at most 64 MB; throws ContentError when it is missing,
// not a regular file, too large, unreadable or not JSON.
Json ReadJsonFile(const std::filesystem::path& path, const std::string& fileForErrors);

}  // namespace engine
