/*
 * Gathers the scene, clock and frame-time figures into one JSON object and writes it to disk, with
 * a hook for the game's own fields.
 */
#include "app/Report.h"

namespace app {

bool WriteReport(const std::filesystem::path& file, engine::Engine& engine, const FrameStats& stats,
                 const std::function<void(engine::OrderedJson&)>& extra) {
  engine::OrderedJson r;
  const engine::SceneInfo& scene = engine.scenes().activeScene();
  r["scene"] = scene.buildIndex;
  r["sceneName"] = scene.path;
  r["result"] = "none";
  r["points"] = 0;
  r["levelTime"] = nullptr;
  r["frames"] = engine.clock().frameCount;
  r["timeScale"] = engine.clock().timeScale;
  r["window"] = nullptr;
  // Runs after the defaults above, so that it can overwrite them and a key it skips is still
  // present.
  if (extra) extra(r);
  r["frameTime"] = {{"median", stats.Median()}, {"p95", stats.P95()}, {"max", stats.Max()}};
  r["dataDir"] = engine.options().dataDir.string();
  return engine::WriteFileAtomically(file, r.dump(2) + "\n");
}

}  // namespace app
