#pragma once
// Assets by path under the assets folder, loaded once and shared. Each asset type has a
// loader for its file extensions; the resource folders live under assets/resources/.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ContentError.h"

namespace engine {

class Resources {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& assetPath)>;

  explicit Resources(std::filesystem::path root = {});
  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root);

  template <class T>
  void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    loaders_[typeid(T)] = {std::move(extensions),
                           [loader = std::move(loader)](const std::filesystem::path& f, const std::string& p) {
                             return std::static_pointer_cast<void>(loader(f, p));
                           }};
  }

  // An asset by its path relative to assets/. Throws ContentError when the path leaves the
  // assets folder, the file is missing or the loader fails.
  template <class T>
  std::shared_ptr<T> Load(std::string_view assetPath) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), assetPath));
  }
  // Like Load, but null on any failure.
  template <class T>
  std::shared_ptr<T> TryLoad(std::string_view assetPath) noexcept {
    try {
      return Load<T>(assetPath);
    } catch (...) {
      return nullptr;
    }
  }
  // An asset of a resource folder by name without extension ("PlayerSkins/00"), or null.
  template <class T>
  std::shared_ptr<T> LoadResource(std::string_view name) {
    auto path = FindResource(typeid(T), name);
    return path.empty() ? nullptr : Load<T>(path);
  }
  // Every asset of that type in a resource folder, in name order.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& path : ListResources(typeid(T), folder)) out.push_back(Load<T>(path));
    return out;
  }

  // The file behind an asset path, checked to stay inside the assets folder.
  std::filesystem::path Resolve(std::string_view assetPath) const;
  void Clear();
  // Drops the assets nothing holds any more (a scene change left them behind), then those
  // only they held; returns how many. A later load reads them again.
  std::size_t ReleaseUnused();
  std::size_t size() const { return cache_.size(); }

 private:
  struct ErasedLoader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&)> load;
  };
  std::shared_ptr<void> LoadErased(std::type_index type, std::string_view assetPath);
  const ErasedLoader& LoaderFor(std::type_index type) const;
  std::string FindResource(std::type_index type, std::string_view name) const;
  std::vector<std::string> ListResources(std::type_index type, std::string_view folder) const;

  std::filesystem::path root_;
  std::map<std::type_index, ErasedLoader> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace engine
