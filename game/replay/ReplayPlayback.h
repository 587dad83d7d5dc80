#pragma once
// Plays a replay back: once its level has loaded, every frame takes the recorded frame time and
// time scale, the ball steers with the recorded steering, the random source skips the draws the
// recording's windows made, and the ball's state is compared with each recorded checksum.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/EngineModule.h"
#include "game/level/SteeringFeed.h"
#include "game/replay/ReplayData.h"

namespace engine {
class Engine;
}

namespace Replays {

class ReplayPlayback : public engine::EngineModule, public Player::SteeringFeed {
 public:
  static inline ReplayPlayback* Instance = nullptr;

  // Loads nothing yet: Start asks for the replay's level. While it lives, the ball steers as the
  // replay says and the run's recorder (if any) records nothing; both come back after it.
  ReplayPlayback(engine::Engine& engine, Replay replay);
  ~ReplayPlayback() override;
  ReplayPlayback(const ReplayPlayback&) = delete;
  ReplayPlayback& operator=(const ReplayPlayback&) = delete;

  // Why the replay cannot be played in this game (its version, its scene's hash, a level the
  // build does not have), in one line; empty when it can.
  static std::string Refusal(const Replay& replay, engine::Engine& engine);

  // Loads the replay's level through the loading system; its attempt is played from there.
  void Start();

  void BeginFrame() override;
  void AfterUpdate() override;
  void EndFrame() override;
  engine::Vec2 Steer(engine::Vec2 live) override;
  float Push(float live) override;

  const Replay& replay() const { return replay_; }
  // Recorded frames played so far.
  std::size_t frame() const { return next_; }
  std::size_t frameCount() const { return replay_.frames.size(); }
  bool playing() const { return playing_; }
  bool finished() const { return next_ >= replay_.frames.size() && begun_; }
  // The first recorded frame whose checksum differs, once one has.
  std::optional<std::size_t> divergedAt() const { return divergedAt_; }
  // "matched", "diverged at frame N", or "not finished" before the last frame.
  std::string Verdict() const;

  // Called by the loading system's level-loaded moment: the attempt begins.
  void BeginAttempt();

  // Held, frames pass without taking a recorded frame: the world holds (no time, steps or
  // hooks; the UI and drawing go on) and the random source is put back as it was. Asked for
  // during a frame, it takes effect at the next one.
  void Hold(bool held);
  bool held() const { return hold_; }
  // From the first recorded frame again: the level reloads and the attempt begins anew.
  void Restart();

 private:
  void Check();
  // The next frame's time: the recorded one, or none while held.
  void GiveNextFrameTime();

  engine::Engine& engine_;
  Replay replay_;
  bool playing_ = false;
  bool begun_ = false;
  bool frameOpen_ = false;  // a recorded frame is being played
  std::size_t next_ = 0;      // the next recorded frame to play
  std::size_t nextCheck_ = 0;  // the next checksum to compare
  int reads_ = 0;             // steering reads in this frame
  std::optional<std::size_t> divergedAt_;
  bool hold_ = false;
  bool frameHeld_ = false;         // this frame is held
  bool nextHeld_ = false;          // the next frame is held (its time was given as 0)
  std::uint64_t drawsAtHold_ = 0;  // the random source when the hold began
  Player::SteeringFeed* previousFeed_ = nullptr;
  bool recorderWasEnabled_ = false;
};

// The ball's state folded into one number: position, rotation, velocities and the points.
std::uint64_t BallChecksum();
// The ball's state and every active body's (position, rotation, velocities), in one number:
// what a replay's checks compare, so that an enemy or a crate off its recorded course shows.
std::uint64_t StateChecksum();

}  // namespace Replays
