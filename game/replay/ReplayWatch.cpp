/*
 * Steers one ReplayPlayback from the engine's frame hooks. Watch checks the run and starts it;
 * after that EndFrame makes the decisions in a fixed order: leave, take a dragged seek, build the
 * controls, end a seek that has arrived, refresh the bar, and count down after the end. Seeking
 * never jumps: SeekTo sets a target frame and FramesBeforeShown lets many frames run unseen until
 * it is reached. Finish undoes what Watch changed and loads the menu.
 */
#include "game/replay/ReplayWatch.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/progress/LoadingSystem.h"
#include "game/replay/ReplayPlayback.h"

namespace Replays {

namespace {

template <class T>
T* Named(engine::GameObject& root, const std::string& name) {
  for (T* c : root.GetComponentsInChildren<T>(true))
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

engine::Text* LabelOf(engine::Button* button) {
  return button ? button->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}

bool LevelLoading() {
  const auto* loading = System::LoadingSystem::Instance.Get();
  return loading && loading->IsLoading();
}

}  // namespace

ReplayWatch::ReplayWatch(engine::Engine& engine) : engine_(engine) { Instance = this; }

ReplayWatch::~ReplayWatch() {
  if (Instance == this) Instance = nullptr;
}

// The refusals come before the first change, so a refused run leaves saving, the clock and the
// seek state as they were.
std::string ReplayWatch::Watch(Replay replay) {
  if (playback_) return "a run is already being watched";
  if (std::string refused = ReplayPlayback::Refusal(replay, engine_); !refused.empty()) return refused;
  if (!System::LoadingSystem::Instance) return "the game is not running";
  System::GameManager::SavesProgress = false;
  wasSimulated_ = engine_.clock().simulated;
  speedIndex_ = 0;
  holdAfterSeek_ = false;
  seekTo_.reset();
  pendingSeek_.reset();
  endedAt_.reset();
  leave_ = false;
  playback_ = std::make_unique<ReplayPlayback>(engine_, std::move(replay));
  playback_->Start();
  return {};
}

// Destroys the playback, so EndFrame must return or be done once it has called this.
void ReplayWatch::Finish() {
  // The playback gives the steering back to the recorder and lets it record again.
  playback_.reset();
  controls_ = {};
  System::GameManager::SavesProgress = true;
  engine_.clock().simulated = wasSimulated_;
  engine::Time::SetTimeScale(1);
  leave_ = false;
  // Set before the scene load is asked for, so the menu finds it when it opens.
  ReturnToLevelSelect = true;
  if (auto* loading = System::LoadingSystem::Instance.Get()) loading->LoadScene(0);
}

bool ReplayWatch::paused() const {
  if (!playback_) return false;
  // During a seek the playback is never held, so the state reported is the one it will take on
  // arrival.
  return seekTo_ ? holdAfterSeek_ : playback_->held();
}

void ReplayWatch::TogglePause() {
  if (!playback_) return;
  if (seekTo_)
    holdAfterSeek_ = !holdAfterSeek_;
  else
    playback_->Hold(!playback_->held());
}

void ReplayWatch::NextSpeed() { speedIndex_ = (speedIndex_ + 1) % static_cast<int>(std::size(kSpeeds)); }

void ReplayWatch::SeekTo(std::size_t frame) {
  if (!playback_) return;
  frame = std::min(frame, playback_->frameCount() - 1);
  endedAt_.reset();
  // A paused run plays up to the moment too, and is paused there again.
  if (!seekTo_) holdAfterSeek_ = playback_->held();
  playback_->Hold(false);
  // There is no playing backwards: an earlier frame means a restart. Clearing controls_ makes
  // EndFrame build a new bar once the level is in.
  if (frame < playback_->frame()) {
    playback_->Restart();
    controls_ = {};
  }
  seekTo_ = frame;
}

// The frame after the unseen ones is shown, hence the minus one. With the target 400 frames ahead,
// 120 run unseen; with 50 ahead, 49 do and the target itself is shown. Without a seek, speed 4
// gives 3 unseen frames and 1 shown.
int ReplayWatch::FramesBeforeShown() const {
  if (!playback_ || !playback_->playing() || playback_->held()) return 0;
  if (seekTo_) {
    const std::size_t left = *seekTo_ > playback_->frame() ? *seekTo_ - playback_->frame() : 0;
    return static_cast<int>(std::min<std::size_t>(left > 0 ? left - 1 : 0, kSeekFramesPerShown));
  }
  return speed() - 1;
}

void ReplayWatch::BeginFrame() {
  if (playback_) playback_->BeginFrame();
}

void ReplayWatch::EndFrame() {
  if (!playback_) return;
  playback_->EndFrame();
  // The back key leaves, but not while the level is still coming in.
  if (engine::Input::backKeyDown() && !LevelLoading()) leave_ = true;
  if (leave_) {
    Finish();
    return;
  }
  // Taken only after release, so a drag causes one seek to its last position instead of a restart
  // for each step backwards.
  if (pendingSeek_ && engine::Input::touchCount() == 0) {
    SeekTo(*pendingSeek_);
    pendingSeek_.reset();
  }
  const bool begun = playback_->playing() || playback_->finished();
  if (begun && !controls_ && !LevelLoading()) ShowControls();
  // Runs after the pending seek is taken, so a seek to the frame already reached ends in this same
  // call.
  if (seekTo_ && playback_->frame() >= *seekTo_) {
    seekTo_.reset();
    playback_->Hold(holdAfterSeek_);
  }
  UpdateControls();
  if (!playback_->finished()) return;
  // Unscaled time keeps the wait independent of the time scale. SeekTo clears endedAt_, so
  // dragging back during the wait cancels the return to the menu.
  const double now = engine_.clock().unscaledTime;
  if (!endedAt_) endedAt_ = now;
  if (now - *endedAt_ >= kLingerSeconds) Finish();
}

void ReplayWatch::ShowControls() {
  auto prefab = engine_.resources().Load<engine::Prefab>(kControlsPrefab);
  engine::GameObject& controls = engine::Instantiate(*prefab);
  controls_ = controls;
  auto* back = Named<engine::Button>(controls, "ButtonWatchBack");
  auto* pause = Named<engine::Button>(controls, "ButtonWatchPause");
  auto* speed = Named<engine::Button>(controls, "ButtonWatchSpeed");
  // Leave only sets a flag; the teardown waits for EndFrame instead of running inside the button's
  // own callback.
  if (back) back->onClick.AddListener([this] { Leave(); });
  if (pause) pause->onClick.AddListener([this] { TogglePause(); });
  if (speed) speed->onClick.AddListener([this] { NextSpeed(); });
  pauseLabel_ = LabelOf(pause);
  speedLabel_ = LabelOf(speed);
  time_ = Named<engine::Text>(controls, "WatchTime");
  progress_ = Named<engine::Slider>(controls, "WatchProgress");
  if (progress_) {
    progress_->SetMinValue(0);
    progress_->SetMaxValue(1);
    progress_->onValueChanged.AddListener([this](float value) {
      // With no frames, the unsigned frameCount() - 1 below would wrap round.
      if (!playback_ || playback_->frameCount() == 0) return;
      const auto last = static_cast<float>(playback_->frameCount() - 1);
      // Rounded to the nearest frame: with 601 frames, 0.5 gives frame 300.
      pendingSeek_ = static_cast<std::size_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * last));
    });
  }
  if (auto* title = Named<engine::Text>(controls, "WatchTitle")) {
    const ReplayHeader& h = playback_->replay().header;
    title->text = h.levelTime >= 0 ? fmt::format("Best run: {:.2f} s, {} points", h.levelTime, h.points)
                                   : fmt::format("Best run: {} points", h.points);
  }
}

void ReplayWatch::UpdateControls() {
  if (!controls_) return;
  const Replay& replay = playback_->replay();
  // frame() counts frames played, so the latest one is at index frame - 1; the limit keeps that
  // inside the ghost list.
  const std::size_t frame = std::min(playback_->frame(), replay.ghost.size());
  const float at = frame > 0 ? replay.ghost[frame - 1].time : 0.0f;
  // The slider is left alone while a drag waits, or it would be pulled from under the pointer.
  // Setting it without notifying keeps this refresh from asking for a seek itself.
  if (progress_ && !pendingSeek_) {
    const std::size_t count = playback_->frameCount();
    const float shown = seekTo_ ? static_cast<float>(*seekTo_) : static_cast<float>(frame);
    progress_->SetValueWithoutNotify(count > 1 ? shown / static_cast<float>(count - 1) : 1.0f);
  }
  if (time_) time_->text = fmt::format("{:.1f} / {:.1f} s", at, replay.duration());
  if (pauseLabel_) pauseLabel_->text = paused() ? "Play" : "Pause";
  // The two escaped bytes are the UTF-8 form of the multiplication sign.
  if (speedLabel_) speedLabel_->text = fmt::format("{}\xC3\x97", speed());
}

}  // namespace Replays
