/*
 * Turns physics contacts into the movement of a cap and the events that go with it. Each contact
 * start adds an entry to _collisions and each end removes one; the cap rises when the list runs
 * empty. _pushingDown gives the direction of the latest move, which lets both handlers tell
 * whether a running tween should go on or be replaced.
 */
#include "game/elements/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/elements/ElementMotion.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/SoundController.h"

namespace Prefabs::Elements::Button {

using Coroutine::CoroutineExtension;
using Coroutine::State;

void Button::Awake() {
  _soundController = gameObject().GetComponent<Audio::SoundController>();
  if (!_soundController) return;
  OnPushed += [this] {
    if (_soundController) _soundController->Play(_soundController->SoundAt(0));
  };
}

void Button::OnCollisionEnter(const engine::Collision& collision) {
  // Recorded ahead of the early return below, so that the matching exit finds its entry even when
  // no new press starts.
  _collisions.push_back(collision);
  if (_coroutine) {
    if (_coroutine->CurrentState == State::Paused) {
      _coroutine->Stop();
    } else if (_coroutine->CurrentState == State::Running) {
      if (_pushingDown) return;  // a press is under way
      _coroutine->Stop();        // a release is under way: press from here
    }
  }
  _pushingDown = true;
  MoveButton(PressedPosY, [this] {
    OnPushedEvent.Invoke();
    OnPushed.Invoke();
  });
}

void Button::OnCollisionExit(const engine::Collision& collision) {
  // Each ended contact takes away the entry its start added, and only that one.
  const auto entry = std::find_if(_collisions.begin(), _collisions.end(), [&](const engine::Collision& c) {
    return c.collider == collision.collider && c.transform == collision.transform;
  });
  // An end without a recorded start must not release the cap.
  if (entry == _collisions.end()) return;
  _collisions.erase(entry);
  if (!_collisions.empty()) return;

  if (_coroutine) {
    if (_coroutine->CurrentState == State::Paused) {
      _coroutine->Stop();
    } else if (_coroutine->CurrentState == State::Running) {
      if (!_pushingDown) return;  // already rising
      _coroutine->Stop();
    }
  }
  _pushingDown = false;
  // Fires even if the cap never reached the bottom, in which case the stopped press has not fired
  // its pushed events.
  OnReleasedEvent.Invoke();
  MoveButton(DefaultPosY);
}

void Button::MoveButton(float targetPosY, std::function<void()> onComplete) {
  // Starting from the present height avoids a jump when a move is cut short: from -0.1 to -0.35,
  // an eased fraction of 0.5 gives -0.225.
  const float startPosY = transform().localPosition().y;
  // A stopped cap tween ends where it is: a newer one has taken over.
  _coroutine = CoroutineExtension::CreateCoroutine(
                   *this, ::Elements::StepFor(std::abs(startPosY - targetPosY), PushSpeed),
                   [this, startPosY, targetPosY](float t) {
                     SetHeight(startPosY + (targetPosY - startPosY) * ::Elements::EasedFraction(EaseType, t));
                   },
                   [this, targetPosY, onComplete = std::move(onComplete)] {
                     // Lands exactly on the target before the callback fires any events.
                     SetHeight(targetPosY);
                     if (onComplete) onComplete();
                   },
                   CoroutineExtension::ScaledFrameTime)
                   ->SkipCompletionOnStop();
}

void Button::SetHeight(float y) { transform().SetLocalPosition(engine::Vec3(0, y, 0)); }

}  // namespace Prefabs::Elements::Button
