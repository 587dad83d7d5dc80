#pragma once
// The build list and scene loading, synchronous or on a worker thread with real progress.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/SceneBuilder.h"

namespace engine {

class Engine;

struct SceneInfo {
  int buildIndex = -1;
  std::string path;  // e.g. "scenes/Level 1.scene"; also the scene's name
  bool IsValid() const { return buildIndex >= 0; }
};

// A load in progress: progress climbs to 0.9 while the files are read and parsed, and
// reaches 1 when the scene has been activated at the end of a frame.
class AsyncOperation {
 public:
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  const std::string& error() const { return error_; }

 private:
  friend class SceneManager;
  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> parsed_{false};
  std::string error_;
  int buildIndex = -1;
  std::shared_ptr<const Json> document;
  std::thread worker;
};

class SceneManager {
 public:
  // Reads assets/build.json, then adds the engine options' extra scenes; throws ContentError
  // when it is missing or broken, or an extra scene is not a .scene file.
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  const std::string& PathOf(int buildIndex) const { return buildList_.at(static_cast<std::size_t>(buildIndex)); }
  // The file a build entry is read from.
  const std::filesystem::path& FileOf(int buildIndex) const { return files_.at(static_cast<std::size_t>(buildIndex)); }
  const SceneInfo& activeScene() const { return active_; }

  // Unloads the current scene and loads another at once. Throws ContentError for a broken
  // file, with the current scene left as it was.
  void LoadScene(int buildIndex);
  // Starts loading on a worker thread; the scene replaces the current one at the end of the
  // frame in which the parse finishes.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Called at the end of every frame.
  void ActivateFinishedLoads();
  // A load that failed after the frame it started in; the game cannot go on without it.
  const std::optional<std::string>& fatalError() const { return fatalError_; }

  ParseCache& parseCache() { return cache_; }
  SceneBuilder& builder() { return builder_; }

  Event<const SceneInfo&> sceneLoaded;

 private:
  void Activate(int buildIndex, const Json& document);
  void ReleaseUnused();
  void ParseAhead(AsyncOperation& op, int buildIndex);

  Engine& engine_;
  std::vector<std::string> buildList_;
  std::vector<std::filesystem::path> files_;  // where each build entry is read from
  SceneInfo active_;
  ParseCache cache_;
  SceneBuilder builder_;
  std::vector<std::shared_ptr<AsyncOperation>> pending_;
  std::optional<std::string> fatalError_;
};

}  // namespace engine
