/*
 * Turns asset paths into shared objects. A load normalizes the path, looks it up in a cache keyed
 * by type and path, and on a miss resolves the file under the root, checks its extension and calls
 * the loader registered for the type. Lookups by bare name or folder use the same Resolve and
 * yield paths for a normal load. A loader must be registered before its type is first loaded.
 */
#include "engine/core/Resources.h"

#include <algorithm>

#include "engine/core/FileRead.h"

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

void Resources::SetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  // Keys are relative to the root, so an old entry would answer for a different file under the new
  // one.
  cache_.clear();
}

std::filesystem::path Resources::Resolve(std::string_view assetPath) const {
  const std::filesystem::path relative(assetPath);
  if (assetPath.empty() || relative.is_absolute())
    throw ContentError("", "", "", "asset path \"" + std::string(assetPath) + "\" must be relative to assets/");
  // Collapsed before the check, so "a/../b.png" passes as "b.png" while "a/../../b.png" becomes
  // "../b.png" and is refused.
  const std::filesystem::path normal = relative.lexically_normal();
  if (normal.empty() || *normal.begin() == "..")
    throw ContentError("", "", "", "asset path \"" + std::string(assetPath) + "\" leaves the assets folder");
  return root_ / normal;
}

const Resources::ErasedLoader& Resources::LoaderFor(std::type_index type) const {
  auto it = loaders_.find(type);
  if (it == loaders_.end()) throw ContentError(std::string("no loader for assets of type ") + type.name());
  return it->second;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view assetPath) {
  const std::string key = std::filesystem::path(assetPath).lexically_normal().generic_string();
  // A hit skips the checks below, which the entry passed when it was stored. The same file loaded
  // as another type is a separate entry.
  if (auto it = cache_.find({type, key}); it != cache_.end()) return it->second;
  const std::filesystem::path file = Resolve(assetPath);
  const ErasedLoader& loader = LoaderFor(type);
  const std::string ext = file.extension().string();
  if (std::find(loader.extensions.begin(), loader.extensions.end(), ext) == loader.extensions.end())
    throw ContentError(key, "", "", "not an asset of the expected kind (extension " + ext + ")");
  try {
    CheckRegularFile(file);
  } catch (const FileReadError& e) {
    throw ContentError(key, "", "", e.kind() == FileReadError::Kind::Missing ? "missing asset" : e.what());
  }
  std::shared_ptr<void> asset = loader.load(file, key);
  if (!asset) throw ContentError(key, "", "", "could not be loaded");
  cache_[{type, key}] = asset;
  return asset;
}

std::string Resources::FindResource(std::type_index type, std::string_view name) const {
  const ErasedLoader& loader = LoaderFor(type);
  for (const std::string& ext : loader.extensions) {
    const std::string path = "resources/" + std::string(name) + ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(Resolve(path), ec)) return path;
  }
  return {};
}

std::vector<std::string> Resources::ListResources(std::type_index type, std::string_view folder) const {
  const ErasedLoader& loader = LoaderFor(type);
  const std::string base = "resources/" + std::string(folder);
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(Resolve(base), ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (std::find(loader.extensions.begin(), loader.extensions.end(), ext) != loader.extensions.end())
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (auto& n : names) n = base + "/" + n;
  return names;
}

void Resources::Clear() { cache_.clear(); }

std::size_t Resources::ReleaseUnused() {
  std::size_t released = 0;
  // Dropping an asset can free others it held, so passes repeat until one drops nothing. If A
  // alone holds B and B sorts first, pass one drops A, pass two B, pass three none, and 2 is
  // returned.
  for (std::size_t dropped = 1; dropped > 0; released += dropped)
    dropped = std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
  return released;
}

}  // namespace engine
