/*
 * Keeps a Bullet dynamics world in line with the scene's Collider and Rigidbody components. A
 * joining collider gets an id and a shape, then is attached to the nearest registered body above
 * it, or stands as a static object when there is none. Whenever a body's set of colliders changes,
 * its Bullet shape, flags and mass are rebuilt together and it re-enters the world. Triggers stay
 * out of that shape: they have objects of their own, which follow the body. Bullet calls back into
 * the filters to decide which objects and compound parts may meet, and user pointers on objects
 * and shapes lead those calls back to the components.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

namespace {
constexpr float kGravity = -9.81f;
// Bullet's defaults (0.8 m/s, 1 rad/s) would put a slowly rolling ball to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Contact pools sized for a level's few moving bodies; Bullet allocates past them if ever
// needed. Its defaults (4,096 each) hold 4 MiB that no level uses.
constexpr int kManifoldPool = 512;
constexpr int kAlgorithmPool = 512;

// Compares exactly, with no tolerance, so an offset off by a rounding error counts as not identity
// and its collider goes into a compound.
bool IsIdentity(const btTransform& t) {
  return t.getOrigin() == btVector3(0, 0, 0) && t.getRotation() == btQuaternion::getIdentity();
}
}  // namespace

PhysicsWorld::PhysicsWorld(const ProjectSettings& project) : project_(project) {
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // Spheres against boxes (balls on floors and walls) in closed form rather than through GJK.
  sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  // Bullet looks algorithms up by the ordered pair of shape types, so box against sphere needs an
  // entry of its own. m_swapped tells that one its first object is the box. The dispatcher keeps
  // raw pointers to both, which is why they are members.
  boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, kGravity, 0));
  // Only moved objects get their bounds refreshed; we refresh what we move by hand.
  world_->setForceUpdateAllAabbs(false);
  // The broadphase may call the filter as soon as an object is added, so the owner has to be set
  // before then.
  filter_.owner = this;
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
  // These hooks are global to Bullet, not per world, so the functions are static and start from
  // the shapes they are given.
  gContactAddedCallback = &PhysicsWorld::ContactAdded;
  gCompoundChildShapePairCallback = &PhysicsWorld::ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ChildPairAllowed;
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world let go of their Bullet objects here.
  for (auto& [id, rb] : bodies_) {
    BodyState& bs = *rb->state_;
    world_->removeRigidBody(bs.body.get());
    bs.body.reset();
    // The compound points at shapes owned by the colliders, so it goes before the next loop frees
    // them.
    bs.compound.reset();
    bs.colliders.clear();
    bs.world = nullptr;
  }
  for (auto& [id, c] : colliders_) {
    ColliderState& cs = *c->state_;
    if (cs.object) world_->removeCollisionObject(cs.object.get());
    cs.object.reset();
    cs.shape.reset();
    cs.meshInterface.reset();
    cs.body = nullptr;
    cs.world = nullptr;
  }
  // The world holds raw pointers to the dispatcher, broadphase and solver, so it is destroyed
  // while they still exist.
  world_.reset();
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  PhysicsModule* m = e->FindModule<PhysicsModule>();
  return m ? &m->world() : nullptr;
}

// Gives null for an id whose collider has left. Ids come from a counter that only grows, so a
// stale id kept in a contact point does not find a different collider.
Collider* PhysicsWorld::ColliderById(std::uint32_t id) const {
  auto it = colliderById_.find(id);
  return it == colliderById_.end() ? nullptr : it->second;
}

// ---- colliders ---------------------------------------------------------------------------

Rigidbody* PhysicsWorld::ResolveBody(Collider& c) const {
  // Starts at the collider's own object and climbs, so the nearest body wins. Bodies not
  // registered in this world are passed over, which lets a collider fall through to an outer body
  // while an inner one is being removed.
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->state_->world == this) return rb;
  return nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
  ColliderState& cs = *c.state_;
  if (cs.world) return;
  cs.world = this;
  // Colliders and bodies draw from one counter, so a body and its two colliders might be 1, 2 and
  // 3. Each list still sees its ids grow, as ById::Add demands. Counting starts at 1, which leaves
  // 0 free to mean no collider.
  cs.id = nextId_++;
  colliders_.Add(cs.id, &c);
  colliderById_[cs.id] = &c;
  cs.trigger = c.isTrigger;
  cs.layer = c.gameObject().layer();
  cs.desc = c.Shape();
  cs.scale = c.transform().lossyScale();
  // Attach hands cs.shape to an object or a compound, so the shape must be built first.
  BuildShape(c);
  Attach(c, ResolveBody(c));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderState& cs = *c.state_;
  if (cs.world != this) return;
  // Detach comes before the shape is freed, because it takes away the object or rebuilds the body
  // that still points at that shape.
  Detach(c);
  colliders_.Remove(cs.id);
  colliderById_.erase(cs.id);
  cs.shape.reset();
  cs.meshInterface.reset();
  cs.world = nullptr;
  EndPairsOf(c);
}

// Expects a collider that is not attached anywhere and already has its shape; a given body must
// have its btRigidBody. A solid under a body gets no object of its own, while a trigger or a
// static collider does.
void PhysicsWorld::Attach(Collider& c, Rigidbody* rb) {
  ColliderState& cs = *c.state_;
  cs.body = rb;
  cs.version = c.transform().Version();
  if (rb) {
    BodyState& bs = *rb->state_;
    // Keeps the list in id order whatever the order of attaching: with 2 and 7 present, 5 goes
    // between them. Compound children are added in this order.
    auto at = std::lower_bound(bs.colliders.begin(), bs.colliders.end(), &c,
                               [](Collider* x, Collider* y) { return x->state_->id < y->state_->id; });
    bs.colliders.insert(at, &c);
    // Both the trigger's object and the rebuilt compound read this offset, so it is set before
    // either is made.
    cs.offset = OffsetInBody(c, *rb);
    if (cs.trigger) CreateOwnObject(c);
    RebuildBody(*rb);
  } else {
    CreateOwnObject(c);
  }
}

void PhysicsWorld::Detach(Collider& c) {
  ColliderState& cs = *c.state_;
  if (cs.object) {
    world_->ForgetSpeculativeContacts();
    world_->removeCollisionObject(cs.object.get());
    ++objectsVersion_;
    cs.object.reset();
  }
  if (Rigidbody* rb = cs.body) {
    cs.body = nullptr;
    // The collider leaves the list before the rebuild, so the new body shape no longer includes
    // it.
    std::erase(rb->state_->colliders, &c);
    if (rb->state_->world == this) RebuildBody(*rb);
  }
}

// The pose holds position and rotation but no scale. Mesh shapes ignore desc.center and sit at the
// transform's origin.
btTransform PhysicsWorld::ShapePose(const Collider& c) const {
  const Transform& t = c.transform();
  const ShapeDesc& d = c.state_->desc;
  const Vec3 p = d.kind == ShapeKind::Mesh ? t.position() : t.TransformPoint(d.center);
  return ToBt(p, t.rotation());
}

btTransform PhysicsWorld::OffsetInBody(const Collider& c, const Rigidbody& rb) const {
  const ShapeDesc& d = c.state_->desc;
  // A centre of (0, 1, 0) under a scale of 2 gives (0, 2, 0). A zero centre gives an exact
  // identity, which a trip through world space might miss by rounding; RebuildBody needs it exact
  // to use the shape without a compound.
  if (&c.gameObject() == &rb.gameObject()) {
    // Same object: only the scaled centre, no round trip through world space.
    const Vec3 center = d.kind == ShapeKind::Mesh ? Vec3(0) : d.center * c.transform().lossyScale();
    return btTransform(btQuaternion::getIdentity(), ToBt(center));
  }
  const Transform& bt = rb.transform();
  // Undoes the body's pose: an unrotated body at (5, 0, 0) and a shape at (5, 2, 0) give an offset
  // of (0, 2, 0).
  return ToBt(bt.position(), bt.rotation()).inverse() * ShapePose(c);
}

void PhysicsWorld::CreateOwnObject(Collider& c) {
  ColliderState& cs = *c.state_;
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(cs.shape.get());
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // A trigger reports overlaps but pushes nothing. Under a body it counts as kinematic because it
  // is moved along with that body; otherwise it is static.
  if (cs.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= cs.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  obj->setCollisionFlags(flags);
  // The pair filter identifies an object by these two values and can run during
  // addCollisionObject, so they are set before the object is added.
  obj->setUserPointer(&c);
  obj->setUserIndex(kColliderObject);
  if (cs.body) {
    const btRigidBody& body = *cs.body->state_->body;
    obj->setWorldTransform(body.getWorldTransform() * cs.offset);
    obj->forceActivationState(body.getActivationState());
  } else {
    obj->setWorldTransform(ShapePose(c));
    obj->forceActivationState(ISLAND_SLEEPING);
  }
  world_->addCollisionObject(obj.get());
  ++objectsVersion_;
  cs.object = std::move(obj);
}

// Moves the triggers of a body to its current Bullet pose and copies its activation state; solids
// have no object and are skipped. The bounds are refreshed one by one, since the world does not
// refresh those of objects that are not active.
void PhysicsWorld::PlaceFollowers(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  for (Collider* c : bs.colliders) {
    ColliderState& cs = *c->state_;
    if (!cs.object) continue;
    cs.object->setWorldTransform(bs.body->getWorldTransform() * cs.offset);
    cs.object->forceActivationState(bs.body->getActivationState());
    world_->updateSingleAabb(cs.object.get());
  }
}

// ---- bodies ------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  if (bs.world) return;
  bs.world = this;
  bs.id = nextId_++;
  bodies_.Add(bs.id, &rb);
  const Transform& t = rb.transform();
  // Mass 1 and the empty shape are placeholders that make a valid body; RebuildBody sets the real
  // shape and mass below.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &bs.empty);
  info.m_startWorldTransform = ToBt(t.position(), t.rotation());
  info.m_friction = 0.6f;
  bs.body = std::make_unique<btRigidBody>(info);
  bs.body->setUserPointer(&rb);
  bs.body->setUserIndex(kBodyObject);
  bs.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
  bs.body->setLinearVelocity(ToBt(rb.velocity_));
  bs.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  bs.version = t.Version();
  bs.localPosition = t.localPosition();
  bs.localRotation = t.localRotation();
  bs.kinematic = rb.isKinematic;
  bs.mass = rb.mass;
  bs.gravity = rb.useGravity;
  bs.constraints = rb.constraints;
  bs.movedLastStep = true;
  bs.depth = 0;
  // A root has depth 0, a grandchild of a root depth 2.
  for (const Transform* p = t.parent(); p; p = p->parent()) ++bs.depth;
  RebuildBody(rb);
  // Colliders below that now belong to this body move over from wherever they were.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
    ColliderState& cs = *c->state_;
    if (cs.world != this || cs.body == &rb) continue;
    // A collider below a nested body resolves to that inner body and stays there.
    if (ResolveBody(*c) != &rb) continue;
    Detach(*c);
    Attach(*c, &rb);
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool destroying) {
  BodyState& bs = *rb.state_;
  if (bs.world != this) return;
  // Saved on the component because the Bullet body is about to go; AddBody starts a new one from
  // these values.
  rb.velocity_ = FromBt(bs.body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(bs.body->getAngularVelocity());
  world_->ForgetSpeculativeContacts();
  world_->removeRigidBody(bs.body.get());
  ++objectsVersion_;
  // Cleared before the colliders are handed on, so that ResolveBody no longer finds this body.
  bs.world = nullptr;
  bodies_.Remove(bs.id);
  // Its colliders fall to an outer body or become static, unless they are on their way out too.
  const std::vector<Collider*> attached = bs.colliders;
  for (Collider* c : attached) {
    ColliderState& cs = *c->state_;
    if (cs.object) {
      world_->removeCollisionObject(cs.object.get());
      cs.object.reset();
    }
    // With body and object already cleared, Attach starts afresh, and Detach inside RemoveCollider
    // has nothing to undo on the leaving body.
    cs.body = nullptr;
    if (!destroying && c->IsActiveAndEnabled() && !c->gameObject().IsDestroying()) {
      Attach(*c, ResolveBody(*c));
    } else {
      RemoveCollider(*c);
    }
  }
  bs.colliders.clear();
  bs.body.reset();
  bs.compound.reset();
}

// Takes the body out of the world and adds it again, which drops its old pairs and has them
// filtered anew against the new shape and flags.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  btRigidBody& body = *bs.body;
  if (body.isInWorld()) world_->removeRigidBody(&body);
  std::vector<Collider*> solids;
  for (Collider* c : bs.colliders)
    if (!c->state_->trigger) solids.push_back(c);
  // Holds the old compound until the function returns, as the body points at it until a new shape
  // is set.
  std::unique_ptr<btCompoundShape> old = std::move(bs.compound);
  if (solids.empty()) {
    body.setCollisionShape(&bs.empty);
  } else if (solids.size() == 1 && IsIdentity(solids[0]->state_->offset)) {
    // Used directly, the shape still carries its collider, so ShouldPair can filter the whole body
    // by layer. A compound leads to no single collider and leaves that to its parts.
    body.setCollisionShape(solids[0]->state_->shape.get());
  } else {
    bs.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (Collider* c : solids) bs.compound->addChildShape(c->state_->offset, c->state_->shape.get());
    body.setCollisionShape(bs.compound.get());
  }
  // The shape must be set by now, since ApplyFlags measures it. Mass follows flags because
  // setCollisionFlags overwrites the static flag that setMassProps sets for zero mass, and because
  // setMassProps works out the gravity force from the acceleration set here.
  ApplyFlags(rb);
  ApplyMassProps(rb);
  world_->addRigidBody(&body);
  ++objectsVersion_;
  if (!rb.useGravity || rb.isKinematic) body.setGravity(btVector3(0, 0, 0));
  PlaceFollowers(rb);
}

void PhysicsWorld::ApplyFlags(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  btRigidBody& body = *bs.body;
  // Bullet calls ContactAdded only for pairs where an object has this flag. The flags are replaced
  // as a whole, so it has to be given again each time.
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  const bool gravity = rb.useGravity && !rb.isKinematic;
  body.setFlags(gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(gravity ? world_->getGravity() : btVector3(0, 0, 0));
  const auto c = rb.constraints;
  // A factor of 0 cancels motion along or around a world axis, 1 leaves it free.
  body.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  // Continuous collision for fast bodies: sweep a sphere when a step moves more than half
  // the body's smallest half extent.
  btVector3 lo, hi;
  body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  // A unit cube has half extents of 0.5, so it is swept with a 0.25 sphere once a step moves it
  // more than 0.25. A shape with no thickness on some axis gives 0, which turns sweeping off.
  const btScalar smallest = std::max<btScalar>(0, std::min({half.x(), half.y(), half.z()}));
  if (smallest > 0 && !rb.isKinematic && body.getCollisionShape() != &bs.empty) {
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.5f);
  } else {
    body.setCcdMotionThreshold(0);
  }
  bs.kinematic = rb.isKinematic;
  bs.gravity = rb.useGravity;
  bs.constraints = rb.constraints;
}

void PhysicsWorld::ApplyMassProps(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  btRigidBody& body = *bs.body;
  bs.mass = rb.mass;
  if (rb.isKinematic) {
    // Bullet takes zero mass to mean that forces and contacts cannot move the body.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.updateInertiaTensor();
    return;
  }
  // The floor keeps a simulated body from reaching zero mass, which would make it static.
  const btScalar mass = std::max(rb.mass, 1e-7f);
  std::vector<Collider*> parts;
  for (Collider* c : bs.colliders)
    if (!c->state_->trigger) parts.push_back(c);
  if (parts.empty()) parts = bs.colliders;  // a body of triggers only still turns
  btVector3 inertia(0, 0, 0);
  if (parts.empty()) {
    // With no colliders at all there is nothing to measure, so a small inertia in proportion to
    // the mass still lets the body turn.
    inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
  } else {
    btScalar volume = 0;
    for (Collider* c : parts) volume += c->state_->volume;
    btMatrix3x3 sum;
    sum.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Collider* c : parts) {
      const ColliderState& cs = *c->state_;
      // Mass is shared out by volume: 10 over volumes 1 and 3 gives 2.5 and 7.5. If the volumes
      // add up to zero, each part takes an equal share.
      const btScalar m = volume > 0 ? mass * cs.volume / volume : mass / static_cast<btScalar>(parts.size());
      btVector3 local(0, 0, 0);
      if (cs.desc.kind == ShapeKind::Mesh) {
        btVector3 lo, hi;
        cs.shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 e = hi - lo;
        // A mesh counts as a solid box the size of its bounds: mass 12 and extents (1, 2, 3) give
        // (13, 10, 5).
        local.setValue(m / 12 * (e.y() * e.y() + e.z() * e.z()), m / 12 * (e.x() * e.x() + e.z() * e.z()),
                       m / 12 * (e.x() * e.x() + e.y() * e.y()));
      } else {
        cs.shape->calculateLocalInertia(m, local);
      }
      const btMatrix3x3& r = cs.offset.getBasis();
      btMatrix3x3 diag;
      diag.setValue(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      const btVector3& d = cs.offset.getOrigin();
      btMatrix3x3 shift;
      const btScalar dd = d.length2();
      // Parallel axis theorem, measured from the body's origin, which stays the centre of mass
      // wherever the colliders lie. A part of mass 3 at (0, 2, 0) adds 12 around x and z and
      // nothing around y.
      shift.setValue(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                     -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
      // Turns the part's inertia from its own axes into the body's, so that parts at different
      // angles can be summed.
      const btMatrix3x3 rotated = r * diag * r.transpose();
      for (int i = 0; i < 3; ++i) sum[i] += rotated[i] + shift[i] * m;
    }
    // Bullet takes inertia as three values along the body's axes, so the off-diagonal terms are
    // dropped.
    inertia.setValue(sum[0][0], sum[1][1], sum[2][2]);
  }
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
}

void PhysicsWorld::WakeUp(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  if (bs.world != this) return;
  // Passing true forces activation for kinematic bodies too, which Bullet would otherwise skip.
  bs.body->activate(true);
}

// ---- filtering ---------------------------------------------------------------------------

bool PhysicsWorld::LayersCollide(const Collider& a, const Collider& b) const {
  return project_.Collides(a.gameObject().layer(), b.gameObject().layer());
}

// An explicit choice by the caller wins; any other value falls back to the project setting.
bool PhysicsWorld::QueriesHitTriggers(QueryTriggerInteraction q) const {
  if (q == QueryTriggerInteraction::Ignore) return false;
  if (q == QueryTriggerInteraction::Collide) return true;
  return project_.queriesHitTriggers;
}

// Decides whether the broadphase keeps a pair at all. The cheap ownership tests come first, and
// layers are compared only when both sides stand for a single collider.
bool PhysicsWorld::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
  struct Side {
    Rigidbody* rb = nullptr;
    Collider* c = nullptr;  // null for a compound body: its parts are filtered one by one
    bool trigger = false;
  };
  auto describe = [](const btCollisionObject& o) {
    Side s;
    if (o.getUserIndex() == kBodyObject) {
      s.rb = static_cast<Rigidbody*>(o.getUserPointer());
      s.c = ColliderOfShape(o.getCollisionShape());
    } else if (o.getUserIndex() == kColliderObject) {
      s.c = static_cast<Collider*>(o.getUserPointer());
      s.rb = s.c->state_->body;
      s.trigger = s.c->state_->trigger;
    }
    return s;
  };
  const Side sa = describe(a), sb = describe(b);
  if (!sa.rb && !sb.rb) return false;  // two static colliders never meet
  if (sa.rb == sb.rb) return false;    // parts of one body
  if (a.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
      b.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
    return false;
  // Solid contacts need a simulated body; triggers count kinematic bodies too.
  const bool dynamicA = sa.rb && !sa.rb->state_->kinematic;
  const bool dynamicB = sb.rb && !sb.rb->state_->kinematic;
  // Two kinematic bodies with solid shapes do not pair, but a kinematic body and a trigger of
  // another body do.
  if (!dynamicA && !dynamicB && !sa.trigger && !sb.trigger) return false;
  if (sa.c && sb.c) return LayersCollide(*sa.c, *sb.c);
  // At least one side is a compound, or has no collider to ask, so the pair is let through and
  // ChildPairAllowed checks layers part by part.
  return true;
}

bool PhysicsWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  return owner->ShouldPair(*a, *b);
}

// Layer check between parts of compounds. Shapes that lead to no collider are let through, since
// there is no layer to compare.
bool PhysicsWorld::ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  Collider* a = ColliderOfShape(s0);
  Collider* b = ColliderOfShape(s1);
  if (!a || !b || !a->state_->world) return true;
  return a->state_->world->LayersCollide(*a, *b);
}

namespace {
// The innermost shape may have no collider of its own, such as a single triangle of a mesh, so the
// search climbs the wrappers to the first shape that has one.
Collider* LeafCollider(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (Collider* c = PhysicsWorld::ColliderOfShape(w->getCollisionShape())) return c;
  return nullptr;
}
}  // namespace

bool PhysicsWorld::ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                const btCollisionObjectWrapper* w1, int, int) {
  Collider* a = LeafCollider(w0);
  Collider* b = LeafCollider(w1);
  // The point remembers its two colliders by id, for the contact events.
  cp.m_index0 = a ? static_cast<int>(a->state_->id) : 0;
  cp.m_index1 = b ? static_cast<int>(b->state_->id) : 0;
  if (a && b) {
    // Plain averages of the two materials: frictions 0.6 and 0.2 give 0.4. Without a collider on
    // both sides, Bullet's own values stand.
    cp.m_combinedFriction = (a->material.friction + b->material.friction) * 0.5f;
    cp.m_combinedRestitution = (a->material.bounciness + b->material.bounciness) * 0.5f;
  }
  return true;
}

Vec3 PhysicsWorld::gravity() const { return FromBt(world_->getGravity()); }

// Bullet passes new gravity on only to bodies that are awake. The loop reaches sleeping ones as
// well and wakes them, or they would hang where they rest; bodies without gravity and kinematic
// ones are left alone.
void PhysicsWorld::SetGravity(const Vec3& g) {
  world_->setGravity(ToBt(g));
  for (auto& [id, rb] : bodies_)
    if (rb->useGravity && !rb->isKinematic) {
      rb->state_->body->setGravity(ToBt(g));
      rb->state_->body->activate();
    }
}

}  // namespace engine::detail
