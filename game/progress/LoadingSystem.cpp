#include "game/progress/LoadingSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/foundation/AccessibilityPrefs.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/EasingFunction.h"
#include "game/progress/SceneSystem.h"

namespace System {

namespace {

using Coroutine::CoroutineExtension;

void StopTween(Coroutine::CoroutineController::Ptr& tween) {
  if (tween) tween->Stop();
}

bool InBuild(std::int32_t index) {
  return index >= 0 && index < engine::Engine::Current().scenes().sceneCountInBuildSettings();
}

}  // namespace

void LoadingGUI::Initialize() {
  SliderLoadProgress->SetValue(0);
  TextLoadProgress->text.clear();
  CanvasObj->SetEnabled(false);
}

void LoadingSystem::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(gameObject());
  } else {
    Instance = this;
    // The scene that brings the first loading system runs now (a new game in the same process
    // starts from its own menu, not from where the last one left off).
    CurrentScene = engine::Engine::Current().scenes().activeScene().buildIndex;
  }
  engine::DontDestroyOnLoad(gameObject());
  Loading.Initialize();
}

void LoadingSystem::SetCoverPosition(const engine::Vec3& from, const engine::Vec3& to, float t) {
  const float eased = Math::EasingFunction::FunctionMap().at(Loading.Animation.Easing)(t);
  Loading.Base->transform().SetLocalPosition(engine::math::Lerp(from, to, eased));
}

// With reduced motion the cover stands in place and goes at the next step instead of sliding.
float LoadingSystem::CoverStep() const {
  constexpr float kAtOnce = 1e6f;
  return Accessibility::ReducedMotion() ? kAtOnce : 1.0f / Loading.Animation.Duration;
}

void LoadingSystem::LoadScene(std::int32_t index) {
  // A build index that does not exist changes nothing but the cover's round trip, and nothing
  // at all while another scene loads: that change goes on.
  const bool loadable = InBuild(index);
  if (!loadable && _isLoading) return;
  if (loadable) CurrentScene = index;
  _isLoading = true;

  Loading.CanvasObj->SetEnabled(true);
  const float h = Loading.Base->rect().height;
  const engine::Vec3 start(0, _goDown ? h : -h, 0);
  _exitPosition = engine::Vec3(0, _goDown ? -h : h, 0);

  StopTween(_animationCoroutine);
  StopTween(_loadCoroutine);
  Loading.SliderLoadProgress->SetValue(0);
  Loading.TextLoadProgress->text = "Loading Level";
  if (!_timeScaleBefore) _timeScaleBefore = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);

  const float step = CoverStep();
  // A newer change stops these tweens; an abandoned change must never act on a completion.
  _animationCoroutine = CoroutineExtension::CreateCoroutine(
      *this, step, [this, start](float t) { SetCoverPosition(start, engine::Vec3(0), t); });
  _animationCoroutine->SkipCompletionOnStop()->OnComplete([this, index, loadable] {
    if (!loadable) {
      OnLoaded(index, false);
      return;
    }
    _loadCoroutine = CoroutineExtension::CreateCoroutine(*this, LoadRoutine(index));
    _loadCoroutine->SkipCompletionOnStop()->OnComplete([this, index] { OnLoaded(index, true); });
  });
}

void LoadingSystem::OnLoaded(std::int32_t index, bool loaded) {
  _isLoading = false;
  if (loaded) {
    // The cover slides out showing the finished load, not the last step before it.
    Loading.SliderLoadProgress->SetValue(1);
    Loading.TextLoadProgress->text = ProgressText(1, index, SceneSystem::LoadSceneData(index).DisplayName());
  }
  if (loaded && index != 0) LevelLoaded.Invoke();
  engine::Time::SetTimeScale(loaded ? 1.0f : _timeScaleBefore.value_or(1.0f));
  _timeScaleBefore.reset();  // from here on the scene shown runs at the scale just set
  const engine::Vec3 exit = _exitPosition;
  _animationCoroutine = CoroutineExtension::CreateCoroutine(
      *this, CoverStep(), [this, exit](float t) { SetCoverPosition(engine::Vec3(0), exit, t); });
  _animationCoroutine->SkipCompletionOnStop()->OnComplete([this, exit] {
    Loading.Base->transform().SetLocalPosition(exit);
    Loading.CanvasObj->SetEnabled(false);
    Loading.SliderLoadProgress->SetValue(0);
    _goDown = !_goDown;
  });
}

engine::Routine LoadingSystem::LoadRoutine(std::int32_t index) {
  auto operation = engine::Engine::Current().scenes().LoadSceneAsync(index);
  const std::string levelName = SceneSystem::LoadSceneData(index).DisplayName();
  // Each yield hands control back between two progress updates; leaving the loop ends the routine,
  // and its completion calls OnLoaded.
  while (!operation->isDone()) {
    const float progress = NormalizedProgress(operation->progress());
    Loading.SliderLoadProgress->SetValue(progress);
    Loading.TextLoadProgress->text = ProgressText(progress, index, levelName);
    co_yield nullptr;
  }
}

// 0.45 becomes 0.5 and 0.9 becomes 1; the clamp holds anything above that at 1.
float LoadingSystem::NormalizedProgress(float engineProgress) { return std::clamp(engineProgress / 0.9f, 0.0f, 1.0f); }

// The cast cuts off decimals, so 0.456 shows as 45, padded to three places.
std::string LoadingSystem::ProgressText(float progress, std::int32_t index, const std::string& levelName) {
  return fmt::format("Loading {:>3}%\n[{}] - {}", static_cast<int>(progress * 100), index, levelName);
}

void LoadingSystem::Restart() { LoadScene(CurrentScene); }

// With five scenes the last index is 4, and 4 + 1 < 5 is false.
bool LoadingSystem::CanLoadNextLevel() const {
  return CurrentScene + 1 < engine::Engine::Current().scenes().sceneCountInBuildSettings();
}

}  // namespace System
