/*
 * Scans the skin folder and turns its files into the ordered list that skin indices point into.
 * SkinAssetPaths scans and sorts with SkinNameBefore; the count and both loaders build on its
 * result, so they number skins alike. The list is read from disk again at each call, so an index
 * means the same skin only while the folder's files stay the same.
 */
#include "game/progress/SkinCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/core/Engine.h"

namespace Player {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolder = "resources/PlayerSkins";

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number of any length, compared without converting: no leading zeros, then shorter first.
std::string_view Significant(std::string_view digits) {
  // "007" becomes "7" and "000" becomes "0", never an empty view.
  const auto first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

}  // namespace

bool SkinNameBefore(const std::string& a, const std::string& b) {
  const std::string sa = fs::path(a).stem().string(), sb = fs::path(b).stem().string();
  const bool na = AllDigits(sa), nb = AllDigits(sb);
  if (na != nb) return na;
  if (na) {
    const std::string_view va = Significant(sa), vb = Significant(sb);
    // With leading zeros gone, more digits means a larger number: "9" comes before "10", though
    // text order says otherwise.
    if (va.size() != vb.size()) return va.size() < vb.size();
    if (va != vb) return va < vb;
  }
  // Equal numbers end here too, so "01.skin" comes before "1.skin" in whatever order the folder
  // lists them.
  return a < b;
}

std::vector<std::string> SkinAssetPaths() {
  engine::Resources& resources = engine::Engine::Current().resources();
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec instead of throwing, which leaves the list empty.
  for (const auto& entry : fs::directory_iterator(resources.Resolve(std::string(kFolder)), ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".skin") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end(), SkinNameBefore);
  for (std::string& name : names) name = std::string(kFolder) + "/" + name;
  return names;
}

std::size_t SkinCount() { return SkinAssetPaths().size(); }

std::shared_ptr<PlayerSkin> LoadSkin(std::size_t index) {
  const std::vector<std::string> paths = SkinAssetPaths();
  if (index >= paths.size()) return nullptr;
  return engine::Engine::Current().resources().Load<PlayerSkin>(paths[index]);
}

std::vector<std::shared_ptr<PlayerSkin>> LoadSkins() {
  std::vector<std::shared_ptr<PlayerSkin>> skins;
  for (const std::string& path : SkinAssetPaths()) skins.push_back(engine::Engine::Current().resources().Load<PlayerSkin>(path));
  return skins;
}

}  // namespace Player
