// Ray casts and overlap tests against the Bullet world, filtered by layer mask and triggers.

#include <algorithm>
#include <iterator>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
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

// How far outside a segment's box another box may lie and still be left to the ray's own test.
constexpr btScalar kSegmentSlack = 0.01f;

// Clearances around a box's faces within which the answer is left to Bullet's convex cast.
constexpr btScalar kClearance = 0.02f;

// Whether the segment a + t d, t in 0..1, meets the box of half extents h around the origin.
bool SegmentMeetsBox(const btVector3& a, const btVector3& d, const btVector3& h) {
  btScalar enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < SIMD_EPSILON) {
      if (btFabs(a[i]) > h[i]) return false;
      continue;
    }
    btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

enum class BoxRay { Miss, Hit, Unsure };

// What Bullet's ray test from..to (world space) answers for the box, where that is sure. A
// segment that starts inside it is a miss: there is no separating direction for the convex
// cast to advance along. One that starts clear of it and runs well into it before its end is a
// hit: the cast advances towards the box from outside and never past its surface. Anything
// else, near misses included (the cast can report a hit some way off a box), is Bullet's to
// answer.
BoxRay RayAgainstBox(const btCollisionObject& o, const btBoxShape& box, const btVector3& from, const btVector3& to) {
  const btTransform& pose = o.getWorldTransform();
  const btVector3 a = pose.invXform(from);
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 clearance(kClearance, kClearance, kClearance);
  const btVector3 inner = half - clearance, outer = half + clearance;
  if (btFabs(a.x()) < inner.x() && btFabs(a.y()) < inner.y() && btFabs(a.z()) < inner.z()) return BoxRay::Miss;
  const bool startsClear = btFabs(a.x()) > outer.x() || btFabs(a.y()) > outer.y() || btFabs(a.z()) > outer.z();
  // The segment's first 98 % must reach the inner box: a hit right at the end is left to Bullet.
  const btVector3 d = pose.invXform(to) - a;
  if (startsClear && inner.x() > 0 && inner.y() > 0 && inner.z() > 0 && SegmentMeetsBox(a, d * 0.98f, inner))
    return BoxRay::Hit;
  return BoxRay::Unsure;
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
  btVector3 from, to, direction;
  bool anyHit;  // whether any hit answers the query, not just the nearest
  mutable Collider* hitCollider = nullptr;  // a sure hit is taken while filtering
  btVector3 hitNormal{0, 0, 0};

  RayCallback(QueryFilter f, const btVector3& a, const btVector3& b, const btVector3& dir, bool any)
      : filter(f), from(a), to(b), direction(dir), anyHit(any) {
    // Bullet turns a triangle's normal towards the ray; only front faces count, as for
    // convex shapes below.
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (anyHit && hitCollider) return false;  // answered
    if (!filter.AcceptObject(o)) return false;
    // The broadphase only tested the shape's bounds; where the answer of Bullet's iterative
    // convex cast is sure, it is given without running it.
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    switch (RayAgainstBox(o, *static_cast<const btBoxShape*>(shape), from, to)) {
      case BoxRay::Miss: return false;
      case BoxRay::Hit:
        if (!anyHit) return true;  // the nearest hit needs Bullet's fraction and normal
        hitCollider = ObjectCollider(o);
        return false;
      case BoxRay::Unsure: return true;
    }
    return true;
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
    // A fraction of 0 ends the test: the rest of a compound's parts are skipped too.
    if (anyHit) m_closestHitFraction = 0;
    return m_closestHitFraction;
  }
};

// Whether any object the broadphase would hand to the narrow phase answers the cast. Bullet's
// tree walk hands on each object whose broadphase box the ray crosses, as btRayAabb2 decides
// it with the ray's normalised direction; here the same test runs on the boxes of the
// candidates only, so the objects on other layers cost nothing. The order of the objects
// does not change a yes-or-no answer.
void AnyHitAmong(const std::vector<btCollisionObject*>& objects, const btVector3& from, const btVector3& to,
                 RayCallback& cb) {
  btVector3 dir = to - from;
  dir.normalize();
  btVector3 inverse;
  unsigned signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    signs[i] = inverse[i] < btScalar(0);
  }
  const btScalar lambdaMax = dir.dot(to - from);
  // The segment's own box, a centimetre wider than rounding could ever make the ray's test:
  // a box clear of it is clear of the segment, and costs six comparisons.
  const btVector3 slack(kSegmentSlack, kSegmentSlack, kSegmentSlack);
  btVector3 reachLo = from, reachHi = from;
  reachLo.setMin(to);
  reachHi.setMax(to);
  reachLo -= slack;
  reachHi += slack;
  btTransform fromPose, toPose;
  fromPose.setIdentity();
  fromPose.setOrigin(from);
  toPose.setIdentity();
  toPose.setOrigin(to);
  for (btCollisionObject* o : objects) {
    if (cb.hitCollider) return;  // answered
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (!proxy || !proxy->leaf) continue;
    const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    if (bounds[0].x() > reachHi.x() || bounds[0].y() > reachHi.y() || bounds[0].z() > reachHi.z() ||
        bounds[1].x() < reachLo.x() || bounds[1].y() < reachLo.y() || bounds[1].z() < reachLo.z())
      continue;
    btScalar tmin = 1;
    if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
    if (!cb.needsCollision(proxy)) continue;
    btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), cb);
  }
}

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
  // Without a hit to fill in, the first hit found answers.
  RayCallback cb({this, layerMask, QueriesHitTriggers(triggers)}, from, to, ToBt(dir), hit == nullptr);
  if (hit) {
    world_->rayTest(from, to, cb);
  } else {
    AnyHitAmong(CastCandidates(layerMask), from, to, cb);
  }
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

const std::vector<btCollisionObject*>& PhysicsWorld::CastCandidates(std::uint32_t layerMask) {
  const std::uint64_t layerChanges = GameObject::LayerChanges();
  auto it = std::find_if(castCandidates_.begin(), castCandidates_.end(),
                         [&](const Candidates& c) { return c.mask == layerMask; });
  if (it == castCandidates_.end()) {
    castCandidates_.emplace_back();
    it = std::prev(castCandidates_.end());
    it->mask = layerMask;
  } else if (it->objectsVersion == objectsVersion_ && it->layerChanges == layerChanges) {
    return it->objects;
  }
  it->objectsVersion = objectsVersion_;
  it->layerChanges = layerChanges;
  it->objects.clear();
  const btCollisionObjectArray& all = world_->getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) {
    btCollisionObject* o = all[i];
    if (o->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) continue;
    const Collider* c = ObjectCollider(*o);
    if (!c || (layerMask & (1u << c->gameObject().layer()))) it->objects.push_back(o);
  }
  return it->objects;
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
