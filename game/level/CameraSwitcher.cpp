/*
 * Runs one timed cut from start to end. SwitchCamera checks the index and the show-once record,
 * hands the view over, stops the ball's steering and joysticks, then saves each body's velocity
 * and puts it to sleep. A coroutine counts the duration and, under reduced motion, drives the
 * cross-fade. Its completion callback undoes these steps from captured values and looks the
 * joysticks up again.
 */
#include "game/level/CameraSwitcher.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/AccessibilityPrefs.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/level/CameraController.h"
#include "game/level/CutCrossFade.h"
#include "game/level/MobileTouch.h"
#include "game/level/PlayerController.h"

namespace Camera {

namespace {

// The ball's touch joysticks, or null when the scene has none.
Player::MobileTouch* BallJoysticks() {
  auto* ball = Player::PlayerController::Instance.Get();
  return ball ? ball->MobileTouchInstance.Get() : nullptr;
}

}  // namespace

void CameraSwitcher::SwitchCamera(int switchToCamera) {
  if (switchToCamera < 0 || switchToCamera >= static_cast<int>(Cameras.size())) return;
  const CameraSwitchData& data = Cameras[static_cast<std::size_t>(switchToCamera)];
  engine::Ref<engine::Camera> target = data.TargetCamera;
  // The first cut to a camera records its ShowOnce flag and try_emplace never overwrites it, so
  // entries with the same target camera share the first one's flag.
  const auto [entry, added] = _showOnceDictionary.try_emplace(target.Get(), data.ShowOnce);
  if (!added && entry->second) return;

  // With reduced motion the cut is short and fades over the follow view, which stays on.
  const bool crossFade = Accessibility::ReducedMotion();
  // With reduced motion an authored 3 s becomes 1 s, while 0.5 s stays 0.5 s.
  const float duration = crossFade ? std::min(data.Duration, REDUCED_MOTION_CUT) : data.Duration;
  engine::Ref<CameraController> follow = CameraController::Instance;
  if (follow && !crossFade) follow->gameObject().SetActive(false);
  target->gameObject().SetActive(true);
  std::shared_ptr<CutCrossFade> fade = crossFade ? std::make_shared<CutCrossFade>(*target) : nullptr;

  CutStarted.Invoke();
  engine::Ref<Player::PlayerController> ball = Player::PlayerController::Instance;
  if (ball) ball->StopSteering();
  if (auto* joysticks = BallJoysticks()) {
    joysticks->Left.Value = 0;
    joysticks->Right.Value = 0;
    joysticks->TakeInput = false;
  }
  // Collected now, not when the scene started: the ball is spawned after that.
  _allRBs.clear();
  for (auto* body : engine::Engine::Current().world().FindObjectsOfType<engine::Rigidbody>()) _allRBs.emplace_back(body);
  std::vector<engine::Vec3> saved;
  saved.reserve(_allRBs.size());
  for (auto& body : _allRBs) {
    // A null entry gets a zero too, so that saved[i] keeps matching bodies[i] in the callback.
    saved.push_back(body ? body->velocity() : engine::Vec3(0));
    if (!body) continue;
    body->SetVelocity(engine::Vec3(0));
    body->Sleep();
  }

  // A copy for the callback, since the next cut clears and refills _allRBs.
  auto bodies = _allRBs;
  std::function<void(float)> step;
  if (fade) step = [fade, duration](float t) { fade->Show(CutCrossFade::OpacityAt(t, duration)); };
  // The rate is the inverse of the duration: 2 s gives 0.5 per second.
  _coroutine = Coroutine::CoroutineExtension::CreateCoroutine(*this, 1.0f / duration, step)
                   ->SetTimescale(Coroutine::CoroutineExtension::ScaledFrameTime);
  _coroutine->OnComplete([follow, target, ball, bodies, saved, fade] {
    if (fade) fade->End();
    if (follow) follow->gameObject().SetActive(true);
    if (target) target->gameObject().SetActive(false);
    CutEnded.Invoke();
    if (auto* joysticks = BallJoysticks()) joysticks->TakeInput = true;
    if (ball) ball->ResumeSteering();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (!bodies[i]) continue;
      bodies[i]->WakeUp();
      bodies[i]->SetVelocity(saved[i]);
    }
  });
}

}  // namespace Camera
