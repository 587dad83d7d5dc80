/*
 * Records an attempt into run_ while it is being played. BeginAttempt fills the header from the
 * clock and the random source; each frame then gets an entry in BeginFrame, its steering in Steer,
 * and its time, ghost sample and any due check in EndFrame. Death, a win or leaving the level
 * leads to EndAttempt, which adds the outcome, passes the run to the store and announces it
 * through RunKept. recording_ spans the attempt and frameOpen_ a single frame within it.
 */
#include "game/replay/ReplayRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"

namespace Replays {

ReplayRecorder::ReplayRecorder(engine::Engine& engine, std::filesystem::path dataDir)
    : engine_(engine), store_(std::move(dataDir)) {
  Instance = this;
  // Takes the feed only when nobody has it, so one that is already steering stays in place.
  if (!Player::SteeringFeed::Current) Player::SteeringFeed::Current = this;
}

ReplayRecorder::~ReplayRecorder() {
  // An attempt still being recorded is dropped: its ball and points are gone by now (the
  // owner of the run ends it before, on quitting).
  if (Player::SteeringFeed::Current == this) Player::SteeringFeed::Current = nullptr;
  if (Instance == this) Instance = nullptr;
}

void ReplayRecorder::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // The run so far is dropped, not stored. Enabling again records nothing until the next
  // BeginAttempt.
  if (!enabled) recording_ = frameOpen_ = false;
}

void ReplayRecorder::BeginAttempt() {
  // A run cut off by a new attempt is stored first, before run_ is overwritten below.
  if (recording_) EndAttempt();
  if (!enabled_) return;
  const engine::SceneInfo& scene = engine_.scenes().activeScene();
  run_ = Replay{};
  ReplayHeader& h = run_.header;
  h.gameVersion = FERROLUNE_VERSION;
  h.sceneName = scene.path;
  h.buildIndex = scene.buildIndex;
  try {
    h.sceneHash = SceneHash(engine::ReadRegularFile(engine_.scenes().FileOf(scene.buildIndex)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ferrolune: this run is not recorded: %s\n", e.what());
    // recording_ is still false here, so the frame hooks do nothing for this attempt.
    return;
  }
  const engine::Clock& c = engine_.clock();
  h.seed = engine_.random().seed();
  h.randomDraws = engine_.random().draws();
  h.time = c.time;
  h.unscaledTime = c.unscaledTime;
  h.fixedAccumulator = c.fixedAccumulator;
  h.dateSeconds = engine::Time::Now().seconds;
  h.frameCount = c.frameCount;
  h.startFrameTime = c.unscaledDeltaTime;
  h.fixedDeltaTime = c.fixedDeltaTime;
  drawsAtStart_ = h.randomDraws;
  run_.frames.reserve(kReservedFrames);
  run_.ghost.reserve(kReservedFrames);
  run_.checks.reserve(kReservedFrames / 60 + 2);
  nextCheckAt_ = 1;
  recording_ = true;
  // The rest of the loading frame is not recorded; the first entry comes with the next BeginFrame.
  frameOpen_ = false;
}

void ReplayRecorder::BeginFrame() {
  if (!recording_) return;
  if (run_.frames.size() >= kMaxFrames) {
    std::fprintf(stderr, "ferrolune: this run is not recorded: it is longer than %zu frames\n", kMaxFrames);
    // The whole attempt is given up, since a file with more frames would be refused on reading.
    recording_ = false;
    return;
  }
  ReplayFrame& f = run_.frames.emplace_back();
  f.timeScale = engine_.clock().timeScale;
  const std::uint64_t draws = engine_.random().draws() - drawsAtStart_;
  // The cap lies well below the 32-bit limit, so the cast loses nothing.
  f.randomDraws = static_cast<std::uint32_t>(std::min<std::uint64_t>(draws, kMaxRandomDraws));
  frameOpen_ = true;
}

void ReplayRecorder::AfterUpdate() {
  if (frameOpen_ && recording_) run_.frames.back().updateTimeScale = engine_.clock().timeScale;
}

engine::Vec2 ReplayRecorder::Steer(engine::Vec2 live) {
  if (frameOpen_ && !run_.frames.empty()) {
    ReplayFrame& f = run_.frames.back();
    // Later reads in the same frame still get the live value but are not stored.
    if (f.reads < 2) f.steering[f.reads++] = live;
  }
  return live;
}

void ReplayRecorder::EndFrame() {
  if (!frameOpen_) return;
  frameOpen_ = false;
  if (!recording_) return;
  RecordFrame();
  const auto& player = Player::PlayerController::Instance;
  const auto* loading = System::LoadingSystem::Instance.Get();
  const bool leaving = !player || (loading && loading->IsLoading());
  // `leaving` is true when there is no player, so the tests after it do not touch a null one.
  if (leaving || player->IsDead || player->HasWon) EndAttempt();
}

void ReplayRecorder::RecordFrame() {
  const engine::Clock& c = engine_.clock();
  run_.frames.back().unscaledDeltaTime = c.unscaledDeltaTime;
  // Starts from the previous sample, so the ghost keeps its last pose if the ball is gone and
  // still has one sample per frame, as ReadFields requires.
  GhostSample g = run_.ghost.empty() ? GhostSample{} : run_.ghost.back();
  g.time = static_cast<float>(c.time - run_.header.time);
  if (const auto& ball = Player::PlayerController::Instance) {
    g.position = ball->transform().position();
    g.rotation = ball->transform().rotation();
  }
  run_.ghost.push_back(g);
  if (g.time >= nextCheckAt_) {
    run_.checks.push_back({static_cast<std::uint32_t>(run_.frames.size() - 1), StateChecksum()});
    // Counts on from the time reached, not from the last mark: a check taken at 1.01 s sets the
    // next at 2, and after a jump to 3.4 s it is 4, so seconds passed over get no check of their
    // own.
    nextCheckAt_ = std::floor(g.time) + 1;
  }
}

void ReplayRecorder::EndAttempt() {
  if (!recording_) return;
  recording_ = frameOpen_ = false;
  if (run_.frames.empty()) return;
  ReplayHeader& h = run_.header;
  const auto last = static_cast<std::uint32_t>(run_.frames.size() - 1);
  // The last frame gets a check unless it has one already; two for the same frame would make the
  // file unreadable.
  if (run_.checks.empty() || run_.checks.back().frame != last) run_.checks.push_back({last, StateChecksum()});
  const auto& player = Player::PlayerController::Instance;
  h.result = !player ? ReplayResult::None
             : player->HasWon ? ReplayResult::Won
             : player->IsDead ? ReplayResult::Lost
                              : ReplayResult::None;
  if (const auto& manager = System::GameManager::Instance) {
    h.points = manager->Points;
    h.skin = manager->Skin;
    // Otherwise levelTime keeps its -1, which marks a run that was not won.
    if (h.result == ReplayResult::Won) h.levelTime = manager->FinishTime - manager->StartTime;
  }
  h.recordedAt = engine::Time::Now().seconds;
  const ReplayStore::Kept kept = store_.Keep(run_);
  if (!kept.problem.empty()) std::fprintf(stderr, "ferrolune: replay not kept: %s\n", kept.problem.c_str());
  // Invoked even when the store reports a problem; listeners can tell from `kept`.
  RunKept.Invoke(run_, kept);
}

}  // namespace Replays
