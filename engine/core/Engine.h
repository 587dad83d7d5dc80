#pragma once
// The running game: clocks, objects, scenes, settings and the modules, stepped one frame at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Preferences.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

struct EngineOptions {
  std::filesystem::path assets;   // the assets folder
  std::filesystem::path dataDir;  // persistent data; empty: no store on disk
  bool headless = true;
  std::optional<float> fixedDeltaTime;  // every frame takes this much unscaled time
  std::uint64_t seed = 0;
  // Asynchronous loads finish at the end of the frame they start in, so that runs on a fixed
  // frame time repeat exactly whatever the machine's speed.
  bool waitForLoads = false;
  // Scene files from outside the assets folder, added to the build list after its own scenes
  // (the tests' fixture levels).
  std::vector<std::filesystem::path> extraScenes;
};

class Engine {
 public:
  // Loads the project settings and the build list from the assets folder.
  // Throws ContentError when they are missing or broken.
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this thread's game: the one constructed last, until it is destroyed.
  static Engine& Current();
  static Engine* TryCurrent();

  const EngineOptions& options() const { return options_; }
  World& world() { return world_; }
  Clock& clock() { return clock_; }
  Registry& registry() { return registry_; }
  Resources& resources() { return resources_; }
  SceneManager& scenes() { return *scenes_; }
  SceneManager* scenesIfAny() { return scenes_.get(); }  // null while the engine starts or ends
  PreferenceStore& preferences() { return preferences_; }
  RandomSource& random() { return random_; }
  const ProjectSettings& project() const { return project_; }

  template <class M, class... Args>
  M& AddModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M& ref = *m;
    modules_.push_back(std::move(m));
    foundModules_.clear();
    return ref;
  }
  // Modules are looked up many times a frame (each ray cast, each canvas): an answer, found
  // or not, is remembered by type until the list of modules changes.
  template <class M>
  M* FindModule() const {
    const std::type_info* type = &typeid(M);
    for (const auto& [t, m] : foundModules_)
      if (t == type) return static_cast<M*>(m);
    M* found = nullptr;
    for (auto& m : modules_)
      if ((found = dynamic_cast<M*>(m.get()))) break;
    if (!tearingDown_) foundModules_.emplace_back(type, found);
    return found;
  }

  // One frame of unscaled time dt (capped at 1/3 s); the fixed frame time when set, else
  // the wall time since the previous frame.
  void RunFrame();
  void RunFrame(float unscaledDeltaTime);
  // The next RunFrame() takes dt instead of the fixed or measured frame time, once (a replay
  // plays its recorded frame times).
  void SetNextFrameTime(float dt) { nextFrameTime_ = dt; }
  // A time set for the next frame, not yet taken by it.
  bool nextFrameTimeGiven() const { return nextFrameTime_.has_value(); }
  // Off, frames run without their render step (a replay hurried on to a later moment).
  void SetRendering(bool on) { rendering_ = on; }
  bool rendering() const { return rendering_; }
  // Set by a module's BeginFrame, the frame holds the world: no clocks, steps or behaviour
  // hooks, only the modules (input, UI, drawing) run (a replay paused).
  void HoldWorld(bool held) { worldHeld_ = held; }
  bool worldHeld() const { return worldHeld_; }

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // The window's focus, read and set through Application.
  struct WindowState {
    bool focused = true;
    bool minimized = false;
  };
  WindowState& windowState() { return windowState_; }

 private:
  float MeasureFrameTime();

  EngineOptions options_;
  ProjectSettings project_;
  Registry registry_;
  Resources resources_;
  World world_;
  Clock clock_;
  PreferenceStore preferences_;
  RandomSource random_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  mutable std::vector<std::pair<const std::type_info*, EngineModule*>> foundModules_;
  bool tearingDown_ = false;  // modules going: look-ups are not remembered
  std::optional<double> lastWallTime_;
  std::optional<float> nextFrameTime_;
  bool quitRequested_ = false;
  bool rendering_ = true;
  bool worldHeld_ = false;
  WindowState windowState_;
};

}  // namespace engine
