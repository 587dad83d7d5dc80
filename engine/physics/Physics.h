#pragma once
// Queries against the running engine's physics world. Casts see the world as of the last
// step (or SyncTransforms); a transform moved by code reaches the world at the next step.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Whether a query hits trigger colliders; UseGlobal follows the project setting.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
  static constexpr std::uint32_t IgnoreRaycastLayer = 1u << 2;
  static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Nearest hit along the ray within maxDistance on the layers of layerMask (bit n = layer n).
  // Colliders that contain the origin are not hit.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                      std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Whether anything lies on the segment from start to end.
  static bool Linecast(const Vec3& start, const Vec3& end, std::uint32_t layerMask, RaycastHit& hit,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(const Vec3& start, const Vec3& end, std::uint32_t layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders touching or inside the sphere, in the order they joined the world.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                              std::uint32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Pushes transforms changed by code into the world now instead of at the next step.
  static void SyncTransforms();

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
};

}  // namespace engine
