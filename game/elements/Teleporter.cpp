/*
 * Moves whatever enters one pad to another, with the receiving pad doing the work. OnTriggerEnter
 * only hands the collider to Destination, whose Teleport checks the size, raises its own event and
 * places the traveller. Size limit, sounds and arrival point are therefore those of the
 * destination.
 */
#include "game/elements/Teleporter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/SoundController.h"
#include "game/level/CameraController.h"

namespace Elements::Teleporter {

namespace {

// One axis over the limit is enough, and an equal size passes: against (1, 1, 1), a scale of (1,
// 1, 1.2) is refused.
bool LargerOnAnyAxis(const engine::Vec3& scale, const engine::Vec3& limit) {
  return scale.x > limit.x || scale.y > limit.y || scale.z > limit.z;
}

}  // namespace

void Teleporter::Awake() {
  // Measured once: pads stay where they were placed.
  if (const auto* collider = gameObject().GetComponent<engine::Collider>()) _bounds = collider->bounds();

  _soundController = gameObject().GetComponent<Audio::SoundController>();
  // Without a sound player the pad teleports silently and leaves the camera alone.
  if (!_soundController) return;
  _soundController->Play(_soundController->SoundAt(0));
  OnTeleport += [this] {
    if (!_soundController) return;
    _soundController->Play(_soundController->SoundAt(1));
    // The camera gets the computed point because OnTeleport fires before the traveller has moved.
    if (const auto& camera = Camera::CameraController::Instance) camera->OnTeleported(ArrivalPoint());
  };
  OnTeleportFail += [this] {
    if (_soundController) _soundController->Play(_soundController->SoundAt(2));
  };
}

engine::Vec3 Teleporter::ArrivalPoint() const { return _bounds.center + transform().up() * DistanceOnSpawn; }

void Teleporter::OnTriggerEnter(engine::Collider& other) {
  if (Destination) Destination->Teleport(other);
}

void Teleporter::Teleport(engine::Collider& obj) {
  engine::Transform& traveller = obj.transform();
  if (LargerOnAnyAxis(traveller.localScale(), _maxSize)) {
    OnTeleportFail.Invoke();
    return;
  }
  OnTeleport.Invoke();
  traveller.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  traveller.SetPosition(ArrivalPoint());
  // Without this the body would leave the pad with the speed it entered at.
  if (auto* body = obj.gameObject().GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vec3(0));
}

}  // namespace Elements::Teleporter
