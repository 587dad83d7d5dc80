/*
 * Passes each trigger entry on to the event list, ignoring the collider.
 */
#include "game/elements/Pickup.h"

namespace Prefabs::Elements::Pickup {

void Pickup::OnTriggerEnter(engine::Collider&) { OnPickupEvent.Invoke(); }

}  // namespace Prefabs::Elements::Pickup
