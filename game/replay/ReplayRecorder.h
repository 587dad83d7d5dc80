#pragma once
// Records every level attempt, from the moment its level has loaded to its end (a win, a
// death, a restart, leaving the level, quitting), and keeps it in the replay store. Recording
// takes no allocation in a steady frame: the lists are reserved when the attempt begins.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "game/level/SteeringFeed.h"
#include "game/replay/ReplayData.h"
#include "game/replay/ReplayStore.h"

namespace engine {
class Engine;
}

namespace Replays {

class ReplayRecorder : public engine::EngineModule, public Player::SteeringFeed {
 public:
  // Frames reserved when an attempt begins: five minutes at 60 frames a second.
  static constexpr std::size_t kReservedFrames = 5 * 60 * 60;

  // The module of this run's recorder, or null.
  static inline ReplayRecorder* Instance = nullptr;
  // A finished attempt has been kept (or its files failed: Kept::problem); for the win window.
  static inline engine::Event<const Replay&, const ReplayStore::Kept&> RunKept;

  ReplayRecorder(engine::Engine& engine, std::filesystem::path dataDir);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void BeginFrame() override;
  void AfterUpdate() override;
  void EndFrame() override;
  engine::Vec2 Steer(engine::Vec2 live) override;

  // Off: no attempt is recorded (a replay plays); an attempt being recorded is dropped.
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  bool recording() const { return recording_; }
  // The attempt being recorded, or the last one finished.
  const Replay& current() const { return run_; }
  ReplayStore& store() { return store_; }

  // Starts recording an attempt; the level has loaded, its first frame is the next one.
  void BeginAttempt();
  // Ends the attempt being recorded with the outcome it has and keeps it; nothing when none is
  // being recorded. The run's owner calls it on quitting, before the level is torn down.
  void EndAttempt();

 private:
  void RecordFrame();

  engine::Engine& engine_;
  ReplayStore store_;
  Replay run_;
  bool enabled_ = true;
  bool recording_ = false;
  bool frameOpen_ = false;
  std::uint64_t drawsAtStart_ = 0;
  float nextCheckAt_ = 1;
};

}  // namespace Replays
