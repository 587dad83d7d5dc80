/*
 * Holds the list of scenes that can be loaded and swaps the active one. LoadScene parses and
 * activates in one call, while LoadSceneAsync parses on a worker and leaves the building to
 * ActivateFinishedLoads, which must be called repeatedly for such loads to complete. Both paths
 * meet in Activate, which builds the new scene before it unloads the old. A build index selects
 * the same scene in buildList_ and files_, so the two grow together.
 */
#include "engine/core/SceneManager.h"

#include <deque>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Engine.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), builder_(engine.registry(), engine.resources(), engine.project()) {
  const std::string file = "build.json";
  const Json doc = ReadJsonFile(engine.resources().root() / file, file);
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw ContentError(file, "", "scenes", "expected {\"scenes\": [\"scenes/Name.scene\", ...]}");
  for (const Json& entry : doc["scenes"]) {
    if (!entry.is_string()) throw ContentError(file, "", "scenes", "expected scene paths");
    const std::string path = entry.get<std::string>();
    std::filesystem::path resolved;
    try {
      resolved = engine.resources().Resolve(path);
    } catch (const ContentError& e) {
      throw ContentError(file, "", "scenes", e.what());
    }
    std::error_code ec;
    if (resolved.extension() != ".scene") throw ContentError(file, "", "scenes", "\"" + path + "\" is not a .scene file");
    if (!std::filesystem::is_regular_file(resolved, ec))
      throw ContentError(file, "", "scenes", "scene \"" + path + "\" not found");
    buildList_.push_back(path);
    files_.push_back(resolved);
  }
  if (buildList_.empty()) throw ContentError(file, "", "scenes", "the build lists no scene");
  // Extra scenes are read from where they are; their path is their name.
  for (const std::filesystem::path& extra : engine.options().extraScenes) {
    std::error_code ec;
    if (extra.extension() != ".scene" || !std::filesystem::is_regular_file(extra, ec))
      throw ContentError(extra.string(), "", "", "not a scene file");
    // Extra scenes take the indices after the listed ones: with three scenes in build.json, the
    // first extra is 3.
    buildList_.push_back(extra.generic_string());
    files_.push_back(extra);
  }
}

SceneManager::~SceneManager() {
  // A worker uses this object and its cache, and destroying a thread that is still joinable ends
  // the program.
  for (auto& op : pending_)
    if (op->worker.joinable()) op->worker.join();
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
    throw ContentError("no scene with build index " + std::to_string(buildIndex));
  const std::string& path = PathOf(buildIndex);
  // Holding the document through Activate keeps its use count above 1, so the cleanup there leaves
  // it in the cache.
  auto doc = cache_.Get(files_.at(static_cast<std::size_t>(buildIndex)), path);
  Activate(buildIndex, *doc);
}

void SceneManager::Activate(int buildIndex, const Json& document) {
  const std::string& path = PathOf(buildIndex);
  // Built in full first: a broken file leaves the current scene as it was.
  auto roots = builder_.BuildScene(document, path);
  World& world = engine_.world();
  if (active_.IsValid()) world.UnloadScene(active_.buildIndex);
  world.SetActiveSceneIndex(buildIndex);
  active_ = {buildIndex, path};
  world.AdoptAll(std::move(roots), buildIndex);
  // Comes after the old scene is unloaded and the new one adopted, so assets used by both stay
  // loaded. Listeners are called last and find the new scene in place.
  ReleaseUnused();
  sceneLoaded.Invoke(active_);
}

void SceneManager::ReleaseUnused() {
  // What only the old scene used goes with it, so a long play holds the assets of the scene
  // in front of it and not of every scene it has been through.
  engine_.resources().ReleaseUnused();
  cache_.ReleaseUnused();
#if defined(__GLIBC__)
  // The old scene's many small blocks leave free pages all through the heap; hand them back.
  malloc_trim(0);
#endif
}

// Runs on the worker, so it keeps to the locked parse cache, path resolving and the operation's
// own fields; objects are built later, in ActivateFinishedLoads.
void SceneManager::ParseAhead(AsyncOperation& op, int buildIndex) {
  Resources& resources = engine_.resources();
  op.progress_ = 0.05f;
  auto doc = cache_.Get(files_.at(static_cast<std::size_t>(buildIndex)), PathOf(buildIndex));
  op.progress_ = 0.5f;
  // Templates the scene names, and the ones they name, parsed ahead.
  std::deque<std::string> queue;
  std::vector<std::string> found;
  SceneBuilder::CollectPrefabPaths(*doc, found);
  queue.insert(queue.end(), found.begin(), found.end());
  std::vector<std::string> seen;
  while (!queue.empty()) {
    const std::string prefab = queue.front();
    queue.pop_front();
    // Without this, templates that name each other would keep the queue filled forever.
    if (std::find(seen.begin(), seen.end(), prefab) != seen.end()) continue;
    seen.push_back(prefab);
    try {
      auto prefabDoc = cache_.Get(resources.Resolve(prefab), prefab);
      found.clear();
      SceneBuilder::CollectPrefabPaths(*prefabDoc, found);
      queue.insert(queue.end(), found.begin(), found.end());
    } catch (const ContentError&) {
      // Reported with the object and field when the scene is built.
    }
    // With 1 file seen and 3 queued this gives 0.5 + 0.4 * 1 / 5 = 0.58. The extra 1 in the
    // divisor keeps the share below 1.
    op.progress_ = std::min(0.89f, 0.5f + 0.4f * static_cast<float>(seen.size()) /
                                              static_cast<float>(seen.size() + queue.size() + 1));
  }
  op.document = std::move(doc);
  op.progress_ = 0.9f;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
    throw ContentError("no scene with build index " + std::to_string(buildIndex));
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  // The worker gets a plain pointer because pending_ keeps the operation alive until its thread is
  // joined.
  AsyncOperation* raw = op.get();
  auto parse = [this, raw, buildIndex] {
    // An exception that left the thread function would end the program, so its text is kept for
    // ActivateFinishedLoads.
    try {
      ParseAhead(*raw, buildIndex);
    } catch (const std::bad_alloc&) {
      raw->error_ = PathOf(buildIndex) + ": out of memory while reading it";
    } catch (const std::exception& e) {
      raw->error_ = e.what();
    }
    // Set last, after success and failure alike, because it announces that document and error_ are
    // final.
    raw->parsed_ = true;
  };
#ifdef __EMSCRIPTEN__
  parse();  // the page has one thread
#else
  op->worker = std::thread(parse);
#endif
  pending_.push_back(op);
  return op;
}

void SceneManager::ActivateFinishedLoads() {
  if (engine_.options().waitForLoads)
    for (auto& op : pending_)
      if (op->worker.joinable()) op->worker.join();
  // Only the front is looked at, so scenes activate in the order requested: a second load that
  // parses faster still waits for the first.
  while (!pending_.empty() && pending_.front()->parsed_) {
    std::shared_ptr<AsyncOperation> op = pending_.front();
    // Removed before Activate, whose listeners may start another load and so change pending_.
    pending_.erase(pending_.begin());
    if (op->worker.joinable()) op->worker.join();
    if (op->error_.empty()) {
      try {
        Activate(op->buildIndex, *op->document);
      } catch (const std::bad_alloc&) {
        op->error_ = PathOf(op->buildIndex) + ": out of memory while building it";
      } catch (const std::exception& e) {
        op->error_ = e.what();
      }
    }
    if (!op->error_.empty()) fatalError_ = op->error_;
    op->progress_ = 1.0f;
    // Set for failed loads too, so code waiting on the operation doesn't wait forever.
    op->done_ = true;
  }
}

}  // namespace engine
