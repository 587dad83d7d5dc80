#pragma once
// Project-wide settings from assets/project.json: tags, layer names, the collision matrix.

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ProjectSettings {
  std::vector<std::string> tags{"Untagged"};
  std::array<std::string, 32> layers{};
  std::array<std::bitset<32>, 32> collides{};  // all true unless the file says otherwise
  bool queriesHitTriggers = true;
  std::vector<std::string> qualityLevels;

  ProjectSettings();
  // Reads the file; a missing file gives the defaults, a broken one throws ContentError.
  static ProjectSettings Load(const std::filesystem::path& file);

  bool HasTag(const std::string& tag) const;
  int LayerIndex(const std::string& name) const;  // -1 when unknown
  bool Collides(int a, int b) const { return collides[a][b]; }
  std::uint32_t MaskFor(int layer) const;  // layers that layer collides with
};

}  // namespace engine
