/*
 * Builds the project settings by starting from defaults and letting each key of the JSON object
 * override or extend them. Load checks the shape of every value as it goes and throws ContentError
 * naming the key, so a caller gets either a complete settings object or an exception. The lookups
 * then answer from the filled arrays, where a layer is an index from 0 to 31.
 */
#include "engine/core/ProjectSettings.h"

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/core/Json.h"

namespace engine {

// Layers collide unless told otherwise, so every bit starts set and the file only has to list
// exceptions.
ProjectSettings::ProjectSettings() {
  for (auto& row : collides) row.set();
  layers[0] = "Default";
}

namespace {
// Turns a JSON layer reference into an index that can be used on the arrays directly: anything
// outside 0 to 31, unknown or of another type throws.
int LayerOf(const ProjectSettings& s, const Json& j, const std::string& file, const std::string& field) {
  if (j.is_number_integer()) {
    const int i = j.get<int>();
    if (i < 0 || i > 31) throw ContentError(file, "", field, "layer out of range 0 to 31");
    return i;
  }
  if (j.is_string()) {
    const int i = s.LayerIndex(j.get<std::string>());
    if (i < 0) throw ContentError(file, "", field, "unknown layer \"" + j.get<std::string>() + "\"");
    return i;
  }
  throw ContentError(file, "", field, "expected a layer name or number");
}
}  // namespace

ProjectSettings ProjectSettings::Load(const std::filesystem::path& file) {
  ProjectSettings s;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return s;
  const std::string name = "project.json";
  const Json doc = ReadJsonFile(file, name);
  if (!doc.is_object()) throw ContentError(name, "", "", "expected an object");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "tags") {
      if (!v.is_array()) throw ContentError(name, "", key, "expected an array of names");
      for (auto& t : v) {
        if (!t.is_string()) throw ContentError(name, "", key, "expected an array of names");
        // The built-in "Untagged" stays first, and a repeated tag is dropped.
        if (!s.HasTag(t.get<std::string>())) s.tags.push_back(t.get<std::string>());
      }
    } else if (key == "layers") {
      if (!v.is_array() || v.size() > 32) throw ContentError(name, "", key, "expected up to 32 layer names");
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) throw ContentError(name, "", key, "expected up to 32 layer names");
        // Overwrites by position, so a list of three names replaces slots 0 to 2, "Default"
        // included, and leaves the rest unnamed.
        s.layers[i] = v[i].get<std::string>();
      }
    } else if (key == "ignoreCollisions") {
      if (!v.is_array()) throw ContentError(name, "", key, "expected an array of layer pairs");
      for (auto& pair : v) {
        if (!pair.is_array() || pair.size() != 2) throw ContentError(name, "", key, "expected an array of layer pairs");
        const int a = LayerOf(s, pair[0], name, key), b = LayerOf(s, pair[1], name, key);
        // Both halves are cleared to keep the matrix symmetric: the pair [1, 3] clears row 1 bit 3
        // and row 3 bit 1.
        s.collides[a][b] = false;
        s.collides[b][a] = false;
      }
    } else if (key == "queriesHitTriggers") {
      if (!v.is_boolean()) throw ContentError(name, "", key, "expected true or false");
      s.queriesHitTriggers = v.get<bool>();
    } else if (key == "qualityLevels") {
      if (!v.is_array()) throw ContentError(name, "", key, "expected an array of names");
      for (auto& q : v) {
        if (!q.is_string()) throw ContentError(name, "", key, "expected an array of names");
        s.qualityLevels.push_back(q.get<std::string>());
      }
    } else {
      throw ContentError(name, "", key, "unknown setting");
    }
  }
  return s;
}

bool ProjectSettings::HasTag(const std::string& tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int ProjectSettings::LayerIndex(const std::string& name) const {
  // Unused slots hold empty names, so without this test an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layers[i] == name) return i;
  return -1;
}

// Bit n of the result stands for layer n: if layer 1 ignores only layer 3, its mask is 0xFFFFFFF7.
// The index is not checked and must be 0 to 31.
std::uint32_t ProjectSettings::MaskFor(int layer) const {
  return static_cast<std::uint32_t>(collides[layer].to_ulong());
}

}  // namespace engine
