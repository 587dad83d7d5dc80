#pragma once
// A coloured trigger zone: an object of the chosen layers entering or leaving it fires the
// zone's event list and recolours the zone's own mesh. Entries and exits are not counted:
// each one acts on its own.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
}

namespace Elements::Trigger {

class Trigger : public engine::Behaviour {
 public:
  std::uint32_t ColliderMask = 0;  // bit n = layer n
  engine::Color OnTriggerEnterColor{1, 1, 1, 1};
  engine::Color OnTriggerExitColor{1, 1, 1, 1};
  engine::EventList<> OnEnterEvent;
  engine::EventList<> OnExitEvent;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // This zone's own copy of its material, or null when the zone draws nothing.
  const std::shared_ptr<engine::Material>& material() const { return _material; }

 private:
  bool Counts(const engine::Collider& other) const;
  void Recolour(const engine::Color& color);

  std::shared_ptr<engine::Material> _material;
};

}  // namespace Elements::Trigger
