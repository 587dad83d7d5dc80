#pragma once
// Runs every level attempt. Created with the menu scene, it survives every scene load and
// plays the music for the whole run. ResetData, called when a level has loaded, spawns the
// ball, the camera rig and the in-game GUI, dresses the ball and wires its events; the win
// handler stores the result and shows the win window, the lose handler the lose window and
// the death dissolve.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/PostProcessing.h"
#include "game/foundation/CoroutineController.h"
#include "game/progress/LevelData.h"

namespace engine {
class AudioClip;
class AudioSource;
class Material;
class Transform;
}  // namespace engine

namespace System {

// An optional visual effect, switched on by the preference integer under Key.
struct PostProcessingVolume {
  std::string Key;
  std::shared_ptr<engine::PostProcessProfile> Profile;

  static void Describe(engine::RecordFields<PostProcessingVolume>& f) {
    f.Field("Key", &PostProcessingVolume::Key);
    f.Field("Profile", &PostProcessingVolume::Profile);
  }
};

class GameManager : public engine::Behaviour {
 public:
  static inline engine::Ref<GameManager> Instance;
  // Off while a recorded run is watched: its win is shown, never written to the save.
  static inline bool SavesProgress = true;

  // The moments of a level attempt, for the rooms above that take part in it, each fired where
  // the attempt reaches it: the level's elements (grass, enemies) and the in-game windows.
  static inline engine::Event<engine::Transform&> DecorationWakes;  // the ball has spawned
  static inline engine::Event<engine::Transform&> EnemiesArm;       // the ball's events are wired
  static inline engine::Event<std::int32_t> PointsChanged;          // the attempt's new points
  static inline engine::Event<> WinShown;                           // the result is stored
  static inline engine::Event<> EnemiesWin;                         // after the win window
  static inline engine::Event<> LoseShown;                          // the ball has died
  static inline engine::Event<> EnemiesStop;                        // after the lose window
  // Clears every moment's subscribers, for a new run.
  static void ClearMoments();
  // Starts a level attempt (ResetData of Instance) each time the loading system has loaded a
  // level scene, for this run.
  static void ConnectLoading();

  engine::DateTime StartTime;
  engine::DateTime FinishTime;
  std::int32_t Points = 0;
  // The skin the attempt's ball wears.
  std::int32_t Skin = 0;
  // Whether the last win was written to the save; the win window says so when it was not.
  bool ProgressSaved = true;
  // The won run beat the level's saved best: more points, or as many in less time.
  bool NewBest = false;
  std::shared_ptr<engine::Prefab> GameGUIPrefab;
  std::shared_ptr<engine::Prefab> Player;
  std::shared_ptr<engine::Prefab> Camera;
  std::shared_ptr<engine::Material> DissolveMaterial;
  Coroutine::CoroutineController::Ptr PlayerDeadMaterialCoroutine;
  std::vector<PostProcessingVolume> PostProcessingVolumes;
  std::vector<std::shared_ptr<engine::AudioClip>> Music;
  engine::Ref<engine::AudioSource> MusicSource;

  // The shader property "_Dissolve".
  static int Dissolve();

  void Awake() override;

  void ResetData();
  void PlayMusic();
  static LevelData SaveLevelData();

 private:
  void OnReceivePoint(std::int32_t points);
  void OnWin();
  void OnLose();
};

}  // namespace System
