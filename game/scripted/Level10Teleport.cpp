/*
 * Moves whatever enters the trigger to Destination, with its local rotation reset and its velocity
 * zeroed, and only then tells the ending controller. Without a Destination nothing happens, and
 * the controller is not told.
 */
#include "game/scripted/Level10Teleport.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/scripted/Level10EndingController.h"

namespace Scenes::Levels {

void Level10Teleport::OnTriggerEnter(engine::Collider& other) {
  if (!Destination) return;
  engine::GameObject& arrival = other.gameObject();
  arrival.transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  arrival.transform().SetPosition(Destination->position());
  if (auto* body = arrival.GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vec3(0));
  if (EndingController) EndingController->OnTeleported();
}

}  // namespace Scenes::Levels
