#include "game/elements/Platform.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/elements/ElementMotion.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/SoundController.h"

namespace Elements::Platform {

using Coroutine::CoroutineExtension;

void Platform::Awake() {
  _soundController = gameObject().GetComponent<Audio::SoundController>();
  _rb = gameObject().GetComponentInChildren<engine::Rigidbody>(true);
  // The first leg starts before the sound handlers are attached: it has no start sound.
  StartMoving();
  if (!_soundController) return;
  if (const auto* move = _soundController->SoundAt(0); move && move->Clip) _moveStartClipLength = move->Clip->length();
  OnMoveStart += [this] {
    if (_soundController) _soundController->Play(_soundController->SoundAt(0));
  };
  _soundController->Play(_soundController->SoundAt(1));
  OnMoveStop += [this] {
    if (!_soundController) return;
    if (_soundController->AudioSource) _soundController->AudioSource->Stop();
    _soundController->Play(_soundController->SoundAt(2));
  };
}

void Platform::StartMoving() {
  if (MovePoints.empty()) return;
  OnMoveStart.Invoke();
  // The move sound starts over once its own length has run (nothing to restart on the
  // first leg, before that length is known).
  if (_soundController && _soundController->AudioSource && _moveStartClipLength > 0)
    _soundController->AudioSource->PlayDelayed(_moveStartClipLength);

  const engine::Vec3 startPos = transform().localPosition();
  const engine::Vec3 targetPos = MovePoints[static_cast<std::size_t>(_index)];
  _coroutine = CoroutineExtension::CreateCoroutine(
      *this, StepFor(glm::distance(startPos, targetPos), MoveSpeed),
      [this, startPos, targetPos](float t) {
        if (_rb) _rb->MovePosition(glm::mix(startPos, targetPos, EasedFraction(EaseType, t)));
      },
      [this] { OnLegComplete(); }, CoroutineExtension::ScaledFrameTime);
}

void Platform::OnLegComplete() {
  OnMoveStop.Invoke();
  AdvanceIndex();
  _coroutineTimer = CoroutineExtension::CreateCoroutine(
      *this, StepForDuration(WaitTime), {}, [this] { StartMoving(); }, CoroutineExtension::ScaledFrameTime);
}

void Platform::AdvanceIndex() {
  const int count = static_cast<int>(MovePoints.size());
  // A single way point has no way back: it cycles.
  if (Cycle || count < 2) {
    _index = (_index + 1) % count;
    return;
  }
  _index += _reverse ? -1 : 1;
  if (_index == 0 && _reverse) _reverse = false;
  if (_index == count - 1) _reverse = true;
}

void Platform::OnCollisionEnter(const engine::Collision& collision) {
  // Only bodies ride; a static collider the platform brushes past stays where it is.
  if (!collision.rigidbody || !collision.transform) return;
  engine::Transform& rider = *collision.transform;
  // A rider touching with a second collider keeps the parent it had before its first.
  const auto boarded = std::find_if(_data.begin(), _data.end(), [&](const CollisionData& d) {
    return d.Object.transform.Get() == &rider;
  });
  const engine::Ref<engine::Transform> parent = boarded != _data.end() ? boarded->Parent : rider.parent();
  _data.push_back({collision, parent});
  rider.SetParent(&transform(), true);
}

void Platform::OnCollisionExit(const engine::Collision& collision) {
  const auto entry = FindRider(collision);
  if (entry == _data.end()) return;
  const engine::Ref<engine::Transform> rider = entry->Object.transform;
  const engine::Ref<engine::Transform> parent = entry->Parent;
  _data.erase(entry);
  if (rider && !Carries(*rider)) rider->SetParent(parent.Get(), true);
}

std::vector<CollisionData>::iterator Platform::FindRider(const engine::Collision& collision) {
  return std::find_if(_data.begin(), _data.end(), [&](const CollisionData& d) {
    return d.Object.collider == collision.collider && d.Object.transform == collision.transform;
  });
}

bool Platform::Carries(const engine::Transform& rider) const {
  return std::any_of(_data.begin(), _data.end(),
                     [&](const CollisionData& d) { return d.Object.transform.Get() == &rider; });
}

}  // namespace Elements::Platform
