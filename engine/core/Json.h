#pragma once
// The JSON types used for scene files, prefabs, settings and records.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Parses text that may hold comments; throws ContentError naming the file on bad JSON.
Json ParseJson(const std::string& text, const std::string& fileForErrors);
// Reads and parses a file; throws ContentError when it is missing or not JSON.
Json ReadJsonFile(const std::filesystem::path& path, const std::string& fileForErrors);
// Writes through a temporary file and a rename, so a failed write leaves the old file.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& contents);

}  // namespace engine
