/*
 * Registers a wait's fields by name and finds the wait for a given waypoint.
 */
#include "game/level/DemoPath.h"

#include "engine/core/Transform.h"

namespace Player {

void DemoWait::Describe(engine::RecordFields<DemoWait>& f) {
  f.Field("At", &DemoWait::At)
      .Field("Seconds", &DemoWait::Seconds)
      .Field("Until", &DemoWait::Until)
      .Field("Reaches", &DemoWait::Reaches)
      .Field("Within", &DemoWait::Within)
      .Field("Ride", &DemoWait::Ride);
}

const DemoWait* DemoPath::WaitAt(std::size_t index) const {
  // The first match wins; a negative At is rejected before the cast, which would make it huge.
  for (const DemoWait& w : Waits)
    if (w.At >= 0 && static_cast<std::size_t>(w.At) == index) return &w;
  return nullptr;
}

}  // namespace Player
