#pragma once
// The JSON types used for scene files, prefabs, settings and records.

#include <filesystem>
#include <optional>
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

// A JSON number as a float; nothing when it lies beyond a float's range (1e39 would read as
// infinity).
std::optional<float> FiniteFloat(const Json& number);

}  // namespace engine
