/*
 * Drives the engine's clock, random source and steering from a recorded run. BeginAttempt restores
 * the starting state when the level has loaded and gives the first frame its time. From then on
 * BeginFrame opens the frame at next_, Steer and AfterUpdate serve values from it, and EndFrame
 * compares the ball's state, moves next_ on and hands over the following frame's time. Held frames
 * pass through the same hooks without opening a recorded frame.
 */
#include "game/replay/ReplayPlayback.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "game/foundation/AccessibilityPrefs.h"
#include "game/level/ControlSettings.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"

namespace Replays {

ReplayPlayback::ReplayPlayback(engine::Engine& engine, Replay replay) : engine_(engine), replay_(std::move(replay)) {
  Instance = this;
  previousFeed_ = Player::SteeringFeed::Current;
  Player::SteeringFeed::Current = this;
  if (auto* recorder = ReplayRecorder::Instance) {
    // Read before switching it off, so that the destructor turns on only a recorder that was on.
    // Switching it off also drops an attempt being recorded.
    recorderWasEnabled_ = recorder->enabled();
    recorder->SetEnabled(false);
  }
}

ReplayPlayback::~ReplayPlayback() {
  engine_.HoldWorld(false);
  // Put back only if this is still the feed in use; one installed later is left alone.
  if (Player::SteeringFeed::Current == this) Player::SteeringFeed::Current = previousFeed_;
  if (begun_) Accessibility::ClearReducedMotionOverride();
  if (auto* recorder = ReplayRecorder::Instance; recorder && recorderWasEnabled_) recorder->SetEnabled(true);
  if (Instance == this) Instance = nullptr;
}

std::string ReplayPlayback::Refusal(const Replay& replay, engine::Engine& engine) {
  const ReplayHeader& h = replay.header;
  if (h.gameVersion != FERROLUNE_VERSION)
    return fmt::format("recorded by Ferrolune {}; this is {}", h.gameVersion, FERROLUNE_VERSION);
  auto& scenes = engine.scenes();
  // The range is tested first, so PathOf is asked only about indices within the build. Index 0 is
  // refused as well.
  if (h.buildIndex < 1 || h.buildIndex >= scenes.sceneCountInBuildSettings() || scenes.PathOf(h.buildIndex) != h.sceneName)
    return fmt::format("its level {} is not in this build", h.sceneName);
  try {
    if (SceneHash(engine::ReadRegularFile(scenes.FileOf(h.buildIndex))) != h.sceneHash)
      return fmt::format("the scene {} has changed since the run was recorded", h.sceneName);
  } catch (const std::exception& e) {
    return fmt::format("the scene {} cannot be read: {}", h.sceneName, e.what());
  }
  // An exact comparison works because the file keeps the float's own bytes.
  if (h.fixedDeltaTime != engine.clock().fixedDeltaTime)
    return fmt::format("recorded with a physics step of {} s; this game steps {} s", h.fixedDeltaTime,
                       engine.clock().fixedDeltaTime);
  // The rest of the class reads frames[next_] from the start of the attempt, so there must be at
  // least one.
  if (replay.frames.empty()) return "it holds no frames";
  return {};
}

void ReplayPlayback::Start() {
  if (System::LoadingSystem::Instance) System::LoadingSystem::Instance->LoadScene(replay_.header.buildIndex);
}

void ReplayPlayback::BeginAttempt() {
  // Ignores other levels, and further loads once the attempt has begun; Restart clears begun_ to
  // let the next one in.
  if (begun_ || System::LoadingSystem::CurrentScene != replay_.header.buildIndex) return;
  const ReplayHeader& h = replay_.header;
  engine::Clock& c = engine_.clock();
  c.time = h.time;
  c.unscaledTime = h.unscaledTime;
  c.fixedAccumulator = h.fixedAccumulator;
  c.frameCount = h.frameCount;
  c.unscaledDeltaTime = h.startFrameTime;
  c.simulated = true;
  // Chosen so that this start plus the unscaled time gives the recorded date: 5000 - 40 = 4960,
  // and 4960 + 40 is 5000 again.
  c.startEpochSeconds = h.dateSeconds - h.unscaledTime;
  engine_.random().Seed(h.seed);
  engine_.random().Skip(h.randomDraws);
  Accessibility::OverrideReducedMotion(h.reducedMotion);
  begun_ = playing_ = true;
  next_ = nextCheck_ = 0;
  GiveNextFrameTime();
}

void ReplayPlayback::BeginFrame() {
  engine::Clock& c = engine_.clock();
  if (!begun_) {
    // While the level loads the game stands still: its objects start at the recorded clock.
    const auto* loading = System::LoadingSystem::Instance.Get();
    if (loading && loading->IsLoading() && System::LoadingSystem::CurrentScene == replay_.header.buildIndex) {
      c.time = replay_.header.time;
      c.fixedAccumulator = replay_.header.fixedAccumulator;
    }
    return;
  }
  if (!playing_) return;
  // Held or not as the frame's time was given: a hold asked for during a frame starts with the next.
  if (nextHeld_ && !frameHeld_) drawsAtHold_ = engine_.random().draws();
  frameHeld_ = nextHeld_;
  engine_.HoldWorld(frameHeld_);
  // frameOpen_ stays false, so a held frame steers by zero and does not move next_.
  if (frameHeld_) return;
  const ReplayFrame& f = replay_.frames[next_];
  c.timeScale = f.timeScale;
  reads_ = 0;
  frameOpen_ = true;
  // The draws the recording's windows and sounds made that this playback does not.
  const std::uint64_t have = engine_.random().draws() - replay_.header.randomDraws;
  // With 120 draws recorded and 100 made here, 20 are skipped. Nothing happens when this playback
  // has made as many or more.
  if (have < f.randomDraws) engine_.random().Skip(f.randomDraws - have);
}

void ReplayPlayback::AfterUpdate() {
  if (frameOpen_) engine_.clock().timeScale = replay_.frames[next_].updateTimeScale;
}

engine::Vec2 ReplayPlayback::Steer(engine::Vec2 /*live*/) {
  if (!frameOpen_) return engine::Vec2(0);
  const ReplayFrame& f = replay_.frames[next_];
  const int read = reads_++;
  if (f.reads == 0) return engine::Vec2(0);
  // A read beyond the recorded ones repeats the last: with one recorded, a second read gets
  // steering[0] again. Zero reads are handled above, as the index would be -1.
  return f.steering[std::min(read, f.reads - 1)];
}

float ReplayPlayback::Push(float /*live*/) { return replay_.header.steeringPush; }

void ReplayPlayback::EndFrame() {
  if (frameHeld_ && playing_) {
    // The held frame did not happen for the world; the draws of its sounds go back.
    if (!hold_) {
      // draws() counts from the seed, so seeding again and skipping that many returns to the point
      // where the hold began.
      engine_.random().Seed(replay_.header.seed);
      engine_.random().Skip(drawsAtHold_);
    }
    GiveNextFrameTime();
    return;
  }
  // Also true of the rest of the frame in which the attempt began, which is not a recorded one.
  if (!frameOpen_) return;
  frameOpen_ = false;
  // Must come before next_ moves on, as the checks are matched by the index of the frame just
  // played.
  Check();
  ++next_;
  if (next_ >= replay_.frames.size()) {
    playing_ = false;
    return;
  }
  GiveNextFrameTime();
}

void ReplayPlayback::GiveNextFrameTime() {
  nextHeld_ = hold_;
  engine_.SetNextFrameTime(nextHeld_ ? 0 : replay_.frames[next_].unscaledDeltaTime);
}

void ReplayPlayback::Hold(bool held) {
  hold_ = held;
  // Between frames (the next one's time not yet taken) the next frame is held or played already.
  if (playing_ && next_ < replay_.frames.size() && engine_.nextFrameTimeGiven()) GiveNextFrameTime();
}

// hold_ is kept, so a held playback starts its new attempt held.
void ReplayPlayback::Restart() {
  begun_ = playing_ = frameOpen_ = frameHeld_ = nextHeld_ = false;
  engine_.HoldWorld(false);
  next_ = nextCheck_ = 0;
  divergedAt_.reset();
  Start();
}

void ReplayPlayback::Check() {
  const auto& checks = replay_.checks;
  while (nextCheck_ < checks.size() && checks[nextCheck_].frame < next_) ++nextCheck_;
  if (nextCheck_ >= checks.size() || checks[nextCheck_].frame != next_) return;
  // Only the first difference is kept; playback carries on after it.
  if (!divergedAt_ && StateChecksum() != checks[nextCheck_].checksum) divergedAt_ = next_;
  ++nextCheck_;
}

std::string ReplayPlayback::Verdict() const {
  if (divergedAt_) return "diverged at frame " + std::to_string(*divergedAt_);
  if (!finished()) return "not finished at frame " + std::to_string(next_);
  return "matched";
}

}  // namespace Replays
