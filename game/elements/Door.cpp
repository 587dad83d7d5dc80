/*
 * Slides a door panel between two local positions and keeps its signs and sounds in step. OpenDoor
 * and CloseDoor raise their event first, then share SlideDoor, which turns the state and signs at
 * once and tweens the panel from where it stands. An opening slide that runs to its end sets
 * _pressedCompletelyDown, which the close handler attached in Awake reads and clears.
 */
#include "game/elements/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldText.h"
#include "game/elements/ElementMotion.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/SoundController.h"

namespace Prefabs::Elements::Door {

using Coroutine::CoroutineExtension;

void Door::Awake() {
  // The panel is placed directly, so a door authored open raises no event and plays no sound.
  if (DoorTransform) DoorTransform->SetLocalPosition(Open ? OpenPos : ClosePos);
  ShowState();
  _soundController = gameObject().GetComponent<Audio::SoundController>();
  if (!_soundController) return;
  OnOpen += [this] {
    if (_soundController) _soundController->Play(_soundController->SoundAt(0));
  };
  // A door that never finished opening closes quietly.
  OnClose += [this] {
    if (_pressedCompletelyDown && _soundController) _soundController->Play(_soundController->SoundAt(0));
    _pressedCompletelyDown = false;
  };
}

void Door::OpenDoor() {
  OnOpen.Invoke();
  // A slide cut short by CloseDoor skips this completion, so the flag stays false.
  SlideDoor(OpenPos, true, [this] { _pressedCompletelyDown = true; });
}

void Door::CloseDoor() {
  OnClose.Invoke();
  SlideDoor(ClosePos, false);
}

void Door::ShowState() {
  for (const char* name : {"Sign Front", "Sign Back"})
    if (engine::Transform* sign = transform().Find(name))
      if (auto* text = sign->gameObject().GetComponent<engine::WorldText>()) text->text = Open ? OPEN_TEXT : CLOSED_TEXT;
}

void Door::SlideDoor(const engine::Vec3& targetPos, bool open, std::function<void()> customOnComplete) {
  // The slide under way ends where it is, without its completion.
  if (_coroutine && _coroutine->CurrentState == Coroutine::State::Running) _coroutine->Stop();
  // Set ahead of ShowState, which reads it. Without a panel the state still changes, but no
  // completion runs.
  Open = open;
  ShowState();
  if (!DoorTransform) return;
  // Measured afresh for each slide: 3 units left at speed 2 give a step of 2/3 and last 1.5
  // seconds.
  const engine::Vec3 startPos = DoorTransform->localPosition();
  _coroutine = CoroutineExtension::CreateCoroutine(
                   *this, ::Elements::StepFor(glm::distance(startPos, targetPos), SlideSpeed),
                   [this, startPos, targetPos](float t) {
                     if (DoorTransform)
                       DoorTransform->SetLocalPosition(glm::mix(startPos, targetPos, ::Elements::EasedFraction(EaseType, t)));
                   },
                   [this, targetPos, customOnComplete = std::move(customOnComplete)] {
                     // Lands exactly on the target, whatever value the easing curve ended on.
                     if (DoorTransform) DoorTransform->SetLocalPosition(targetPos);
                     if (customOnComplete) customOnComplete();
                   },
                   CoroutineExtension::ScaledFrameTime)
                   ->SkipCompletionOnStop();
}

}  // namespace Prefabs::Elements::Door
