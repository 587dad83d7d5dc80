#pragma once
// Every scene change of the game: the cover slides in on real time while the game stands
// still, the scene loads asynchronously with its progress shown, a level attempt starts in
// it, and the cover slides out the way it came in. The next change comes from that side.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/foundation/CoroutineController.h"
#include "game/progress/LoadingGUI.h"

namespace System {

class LoadingSystem : public engine::Behaviour {
 public:
  static inline engine::Ref<LoadingSystem> Instance;
  // The build index of the scene that is loaded or being loaded.
  static inline std::int32_t CurrentScene = 0;
  // A level scene (any but scene 0) has finished loading, the game still standing: the game
  // manager starts the level attempt in it (ResetData).
  static inline engine::Event<> LevelLoaded;

  LoadingGUI Loading;

  void Awake() override;

  void LoadScene(std::int32_t index);
  void Restart();
  bool CanLoadNextLevel() const;

  bool goDown() const { return _goDown; }
  // From LoadScene until the scene has loaded and its level has started: the cover comes in
  // or the scene loads, the game stands still. Not while the cover slides out.
  bool IsLoading() const { return _isLoading; }

  // The engine's load progress (0.9 = loaded, waiting for activation) as 0 … 1.
  static float NormalizedProgress(float engineProgress);
  // The cover's text while a scene loads: "Loading {0,3}%\n[{1}] - {2}".
  static std::string ProgressText(float progress, std::int32_t index, const std::string& levelName);

 private:
  engine::Routine LoadRoutine(std::int32_t index);
  void OnLoaded(std::int32_t index, bool loaded);
  void SetCoverPosition(const engine::Vec3& from, const engine::Vec3& to, float t);
  // The step of the cover's slides: one slide in Loading.Animation.Duration, or at once.
  float CoverStep() const;

  Coroutine::CoroutineController::Ptr _animationCoroutine;
  Coroutine::CoroutineController::Ptr _loadCoroutine;
  bool _goDown = true;
  bool _isLoading = false;
  engine::Vec3 _exitPosition{0, 0, 0};
  // The time scale the game had before the running change, restored when it loads nothing.
  std::optional<float> _timeScaleBefore;
};

}  // namespace System
