#pragma once
// A recorded level attempt: where and how it started, what the simulation consumed frame by
// frame, the ball's pose on every frame (the ghost) and a checksum of the ball's state every
// second of game time (to find where a playback leaves the recording).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Replays {

// How the attempt ended.
enum class ReplayResult : std::uint8_t { None = 0, Won = 1, Lost = 2 };

struct ReplayHeader {
  std::string gameVersion;   // the version of the game that made it
  std::string sceneName;     // the level's build path, "scenes/Level 1.scene"
  std::int32_t buildIndex = -1;
  std::uint64_t sceneHash = 0;  // SceneHash of the scene file's bytes

  // The random source: its seed and the draws taken from it before the attempt began.
  std::uint64_t seed = 0;
  std::uint64_t randomDraws = 0;

  // The clocks at the moment the attempt began (the level loaded, the game still standing).
  double time = 0;              // scaled seconds
  double unscaledTime = 0;      // unscaled seconds
  double fixedAccumulator = 0;  // scaled time not yet taken by a physics step
  double dateSeconds = 0;       // the date-time clock
  std::int64_t frameCount = 0;  // rendered frames (some elements act every n-th frame)
  // The unscaled time of the frame the attempt began in: what is left of that frame runs on it.
  float startFrameTime = 0;

  // The settings that change the simulation.
  float fixedDeltaTime = 0.02f;  // the physics step
  std::int32_t skin = 0;         // the ball's skin (the ghost's colour)

  // The outcome.
  ReplayResult result = ReplayResult::None;
  std::int32_t points = 0;
  double levelTime = -1;    // seconds from the start to the win; negative when not won
  double recordedAt = 0;    // the date-time clock when the attempt ended
};

// What one rendered frame of the attempt consumed.
struct ReplayFrame {
  float unscaledDeltaTime = 0;  // as the clock took it (capped at 1/3 s)
  float timeScale = 1;          // the time scale the frame ran at (0 while paused)
  // The time scale once the frame's updates are done, for its routines: a key that pauses or
  // resumes acts in an update.
  float updateTimeScale = 1;
  // The ball's steering, as it read it this frame: at most twice, at the frame's first physics
  // step and in its update; `reads` says how many of the two were taken.
  engine::Vec2 steering[2] = {engine::Vec2(0), engine::Vec2(0)};
  std::uint8_t reads = 0;
  // Draws from the random source since the attempt began, at the frame's start (sounds that
  // windows play draw from it too: a playback skips the draws it does not make itself).
  std::uint32_t randomDraws = 0;
};

// The ball on one rendered frame, for the ghost.
struct GhostSample {
  float time = 0;  // scaled seconds since the attempt began (the attempt's clock)
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
};

// The ball's state after a frame, every second of game time and on the last frame.
struct StateCheck {
  std::uint32_t frame = 0;  // index into the frames
  std::uint64_t checksum = 0;
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  std::vector<GhostSample> ghost;  // one per frame
  std::vector<StateCheck> checks;

  // The checksum after the last frame; 0 when there is none.
  std::uint64_t finalChecksum() const { return checks.empty() ? 0 : checks.back().checksum; }
  // Scaled seconds the attempt lasted.
  float duration() const { return ghost.empty() ? 0 : ghost.back().time; }
};

// The better of two runs of a level by the level's own rule: a win beats no win; then the
// most points, then the shortest time. True when `a` beats `b`.
bool Beats(const ReplayHeader& a, const ReplayHeader& b);

// The ghost's pose at `time` seconds of the attempt's clock, between the two samples around
// it; the first or last sample outside the recording. False when there are no samples.
bool GhostPoseAt(const std::vector<GhostSample>& ghost, float time, engine::Vec3& position, engine::Quat& rotation);

}  // namespace Replays
