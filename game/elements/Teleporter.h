#pragma once
// A trigger pad linked one way to another pad, its Destination. Whatever enters this pad's
// volume is sent to the destination, which refuses objects scaled beyond its _maxSize and
// otherwise places them upright and at rest DistanceOnSpawn along its up direction from the
// centre of its volume. Sound entries: 0 on creation, 1 on arrival (the follow camera jumps
// along), 2 on refusal.

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Audio {
class SoundController;
}

namespace Elements::Teleporter {

class Teleporter : public engine::Behaviour {
 public:
  engine::Ref<Teleporter> Destination;
  float DistanceOnSpawn = 1.0f;
  engine::Event<> OnTeleport;
  engine::Event<> OnTeleportFail;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Called on the destination pad with the entering collider: the size check, then the move.
  void Teleport(engine::Collider& obj);

  // Where arrivals are placed: DistanceOnSpawn along the pad's up direction from the centre
  // of its volume.
  engine::Vec3 ArrivalPoint() const;

  const engine::Vec3& maxSize() const { return _maxSize; }
  void SetMaxSize(const engine::Vec3& size) { _maxSize = size; }
  const engine::Bounds& bounds() const { return _bounds; }

 private:
  engine::Vec3 _maxSize{1, 1, 1};
  engine::Ref<Audio::SoundController> _soundController;
  engine::Bounds _bounds;
};

}  // namespace Elements::Teleporter
