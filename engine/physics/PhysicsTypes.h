#pragma once
// Registers the physics components with their authored field names.

namespace engine {

class Registry;

// Rigidbody, SphereCollider, BoxCollider, CapsuleCollider, MeshCollider (and the abstract Collider).
void RegisterPhysicsTypes(Registry& registry);

}  // namespace engine
