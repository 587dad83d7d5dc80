#pragma once
// Watching a kept run from the level select: the run plays in its level with the follow camera
// under a bar of controls (back, pause, a progress bar to drag, 1×/2×/4×). A later moment is
// reached by playing on quickly, an earlier one by playing again from the start up to it: the
// simulation repeats exactly. The back key (Escape, the pad's B) and the run's end go back to
// the level select. Nothing of a watched run is saved or recorded.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"
#include "game/replay/ReplayData.h"

namespace engine {
class Engine;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace Replays {

class ReplayPlayback;

class ReplayWatch : public engine::EngineModule {
 public:
  static inline ReplayWatch* Instance = nullptr;
  // Set when a watched run ends: the menu opens on the level select, once.
  static inline bool ReturnToLevelSelect = false;
  // How long the end of the run stays on screen before the level select.
  static constexpr float kLingerSeconds = 2.0f;
  // Frames played, unshown, before each shown one while a seek runs.
  static constexpr int kSeekFramesPerShown = 120;
  static constexpr int kSpeeds[] = {1, 2, 4};
  static constexpr const char* kControlsPrefab = "prefabs/WatchControls.prefab";

  explicit ReplayWatch(engine::Engine& engine);
  ~ReplayWatch() override;
  ReplayWatch(const ReplayWatch&) = delete;
  ReplayWatch& operator=(const ReplayWatch&) = delete;

  // Starts playing the run; why it cannot be played, or empty.
  std::string Watch(Replay replay);
  static bool Watching() { return Instance && Instance->playback_; }
  // Back to the level select, at the end of this frame.
  void Leave() { leave_ = true; }

  void TogglePause();
  bool paused() const;
  void NextSpeed();
  int speed() const { return kSpeeds[speedIndex_]; }
  // Plays on (or again from the start) up to recorded frame `frame`; paused, it is paused
  // again there.
  void SeekTo(std::size_t frame);
  bool seeking() const { return seekTo_.has_value(); }
  // Frames to run without showing them before the next shown frame: the speed, or a seek.
  int FramesBeforeShown() const;
  const ReplayPlayback* playback() const { return playback_.get(); }

  void BeginFrame() override;
  void EndFrame() override;

 private:
  void Finish();
  void ShowControls();
  void UpdateControls();

  engine::Engine& engine_;
  std::unique_ptr<ReplayPlayback> playback_;
  engine::Ref<engine::GameObject> controls_;
  engine::Ref<engine::Slider> progress_;
  engine::Ref<engine::Text> time_, speedLabel_, pauseLabel_;
  int speedIndex_ = 0;
  std::optional<std::size_t> seekTo_;       // the frame a running seek plays up to
  std::optional<std::size_t> pendingSeek_;  // dragged to; taken once the pointer lets go
  bool holdAfterSeek_ = false;              // paused again once the seek is there
  std::optional<double> endedAt_;           // the unscaled clock when the run ended
  bool leave_ = false;
  bool wasSimulated_ = false;
};

}  // namespace Replays
