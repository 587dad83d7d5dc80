#pragma once
// The physics world of the engine: one Bullet step per fixed step, with our drag, forces,
// transform syncing and contact events around it. Add it with
// engine.AddModule<PhysicsModule>(engine); it registers the physics components with the
// engine's registry (unless that was done already) and takes in the bodies and colliders
// that are active at that moment.

#include <cstdint>
#include <memory>

#include "engine/core/EngineModule.h"

namespace engine {

class Engine;
namespace detail {
class PhysicsWorld;
}

class PhysicsModule : public EngineModule {
 public:
  // Layers and the collision matrix come from the engine's project settings.
  explicit PhysicsModule(Engine& engine);
  PhysicsModule();  // on Engine::Current()
  ~PhysicsModule() override;

  // Syncs code-moved transforms in, applies drag and forces, steps Bullet once (no
  // substeps), writes simulated poses back, then delivers the step's contact and trigger events.
  void FixedStep(float dt) override;

  std::uint64_t stepCount() const;
  detail::PhysicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace engine
