/*
 * Owns the physics world and drives it one step per fixed step. Construction builds the world from
 * the project settings, registers the component types, then takes in what the scene already holds.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

PhysicsModule::PhysicsModule(Engine& engine) : world_(std::make_unique<detail::PhysicsWorld>(engine.project())) {
  // Rigidbody stands for the whole set: if it is registered, none of the physics types are
  // registered again.
  if (!engine.registry().Find<Rigidbody>()) RegisterPhysicsTypes(engine.registry());
  // Whatever is active already joins now; later arrivals join through their OnEnable.
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  for (Transform* root : engine.world().Roots()) {
    for (Rigidbody* rb : root->gameObject().GetComponentsInChildren<Rigidbody>()) bodies.push_back(rb);
    for (Collider* c : root->gameObject().GetComponentsInChildren<Collider>())
      if (c->enabled()) colliders.push_back(c);
  }
  // Bodies from all roots go in before the first collider, so a collider never joins ahead of its
  // body.
  for (Rigidbody* rb : bodies) world_->AddBody(*rb);
  for (Collider* c : colliders) world_->AddCollider(*c);
}

PhysicsModule::PhysicsModule() : PhysicsModule(Engine::Current()) {}

PhysicsModule::~PhysicsModule() = default;

void PhysicsModule::FixedStep(float dt) { world_->Step(dt); }

std::uint64_t PhysicsModule::stepCount() const { return world_->stepCount(); }

}  // namespace engine
