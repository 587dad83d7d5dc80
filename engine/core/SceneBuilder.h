#pragma once
// Turns scene and prefab JSON into objects. Everything is built and checked before the world
// sees it: a broken file throws ContentError and leaves no half-built scene behind.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"

namespace engine {

class Registry;
class Resources;
struct ProjectSettings;

// Parsed files by asset path, shared by the loading thread and the main thread.
class ParseCache {
 public:
  std::shared_ptr<const Json> Get(const std::filesystem::path& file, const std::string& assetPath);
  void Clear();
  // Drops the files nothing holds any more (no template of a loaded scene names them).
  std::size_t ReleaseUnused();
  std::size_t size();

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Json>> files_;
};

class SceneBuilder {
 public:
  SceneBuilder(const Registry& registry, Resources& resources, const ProjectSettings& project);

  // The root objects of a scene document ({"objects": [...]}), not yet in the world.
  std::vector<std::unique_ptr<GameObject>> BuildScene(const Json& document, const std::string& file);
  // One prefab's root object, not yet in the world.
  std::unique_ptr<GameObject> BuildPrefab(const Prefab& prefab);

  // Asset paths of every prefab that a document names, for loading ahead.
  static void CollectPrefabPaths(const Json& document, std::vector<std::string>& out);

 private:
  struct LoadBudget;
  struct Scope;
  std::unique_ptr<GameObject> BuildObject(const Json& entry, Scope& scope, int depth);
  std::unique_ptr<GameObject> BuildPrefabInstance(const Json& entry, Scope& scope, int depth);
  void ApplyObjectFields(GameObject& go, const Json& entry, Scope& scope, bool isPrefabInstance);
  void ApplyComponents(GameObject& go, const Json& components, Scope& scope, bool mergeByType);
  void AddChildren(GameObject& go, const Json& children, Scope& scope, int depth);
  // A prefab instance's "overrides": fields and components of the template's children, by path.
  void ApplyOverrides(GameObject& instance, const Json& overrides, Scope& scope, int depth);
  void Resolve(Scope& scope);

  const Registry& registry_;
  Resources& resources_;
  const ProjectSettings& project_;
};

}  // namespace engine
