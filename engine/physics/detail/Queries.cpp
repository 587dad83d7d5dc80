// Ray casts and overlap tests against the Bullet world, filtered by layer mask and triggers.

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {
// Casts longer than this are cut short: Bullet needs a finite end point.
constexpr float kMaxCastDistance = 1e5f;

// The collider an object stands for, or null for a compound body (decided per part).
Collider* ObjectCollider(const btCollisionObject& o) {
  if (o.getUserIndex() == kColliderObject) return static_cast<Collider*>(o.getUserPointer());
  return PhysicsWorld::ColliderOfShape(o.getCollisionShape());
}

Collider* LeafCollider(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (Collider* c = PhysicsWorld::ColliderOfShape(w->getCollisionShape())) return c;
  return nullptr;
}

struct QueryFilter {
  const PhysicsWorld* world;
  std::uint32_t mask;
  bool triggers;
  bool Accept(const Collider& c) const {
    const int layer = c.gameObject().layer();
    if (!(mask & (1u << layer))) return false;
    return triggers || !c.isTrigger;
  }
  bool AcceptObject(const btCollisionObject& o) const {
    if (o.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return false;
    const Collider* c = ObjectCollider(o);
    return !c || Accept(*c);
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 direction;
  Collider* hitCollider = nullptr;
  btVector3 hitNormal{0, 0, 0};

  RayCallback(QueryFilter f, const btVector3& dir) : filter(f), direction(dir) {
    // Bullet turns a triangle's normal towards the ray; only front faces count, as for
    // convex shapes below.
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject& o = *r.m_collisionObject;
    Collider* c = ObjectCollider(o);
    if (!c && o.getCollisionShape()->isCompound() && r.m_localShapeInfo) {
      const auto* compound = static_cast<const btCompoundShape*>(o.getCollisionShape());
      const int child = r.m_localShapeInfo->m_triangleIndex;
      if (child >= 0 && child < compound->getNumChildShapes())
        c = PhysicsWorld::ColliderOfShape(compound->getChildShape(child));
    }
    if (!c || !filter.Accept(*c)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o.getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Back faces and shapes around the origin are not hit.
    if (n.dot(direction) >= 0 || r.m_hitFraction <= 0) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = &o;
    hitCollider = c;
    hitNormal = n.normalized();
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<Collider*> found;

  OverlapCallback(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
    Collider* c = LeafCollider(other);
    if (c && filter.Accept(*c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
};
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return false;
  const Vec3 dir = direction / length;
  const float distance = std::min(maxDistance, kMaxCastDistance);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
  RayCallback cb({this, layerMask, QueriesHitTriggers(triggers)}, ToBt(dir));
  world_->rayTest(from, to, cb);
  if (!cb.hitCollider) return false;
  if (hit) {
    const float d = cb.m_closestHitFraction * distance;
    hit->distance = d;
    hit->point = origin + dir * d;
    hit->normal = FromBt(cb.hitNormal);
    hit->collider = cb.hitCollider;
  }
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb({this, layerMask, QueriesHitTriggers(triggers)}, &probe);
  world_->contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](const Collider* a, const Collider* b) { return a->state_->id < b->state_->id; });
  return cb.found;
}

}  // namespace engine::detail
