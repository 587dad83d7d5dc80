// One fixed step: transforms in, forces and drag, one Bullet step, poses out, events.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine::detail {

void PhysicsWorld::Step(float dt) {
  SyncIn(dt);
  for (auto& [id, rb] : bodies_) rb->state_->preStepVelocity = rb->state_->body->getLinearVelocity();
  ApplyForcesAndDrag(dt);
  // One step of exactly dt: no substeps, no interpolation.
  world_->stepSimulation(dt, 0, dt);
  ++steps_;
  WriteBack();
  // The exits of colliders taken out since the last step come first.
  RecycleEvents(arena_.events);
  std::swap(arena_.events, pendingExits_);
  GatherEvents(arena_.events);
  Deliver(arena_.events);
}

void PhysicsWorld::MarkSynced(BodyState& bs, const Transform& t) {
  bs.version = t.Version();
  bs.localPosition = t.localPosition();
  bs.localRotation = t.localRotation();
}

void PhysicsWorld::BodiesByDepth(std::vector<Rigidbody*>& out) const {
  out.clear();
  for (auto& [id, rb] : bodies_) out.push_back(rb);
  // Insertion sort: stable, in place, and quick on a list that is nearly in depth order.
  for (std::size_t i = 1; i < out.size(); ++i) {
    Rigidbody* rb = out[i];
    std::size_t j = i;
    for (; j > 0 && out[j - 1]->state_->depth > rb->state_->depth; --j) out[j] = out[j - 1];
    out[j] = rb;
  }
}

void PhysicsWorld::SyncBodySettings(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  if (rb.isKinematic != bs.kinematic) {
    RebuildBody(rb);
    bs.body->activate(true);
    return;
  }
  if (rb.mass != bs.mass) ApplyMassProps(rb);
  if (rb.useGravity != bs.gravity || rb.constraints != bs.constraints) {
    ApplyFlags(rb);
    bs.body->activate(true);
  }
}

void PhysicsWorld::CarryRiders(Rigidbody& platform, const btVector3& deltaLinear, const btVector3& deltaAngular) {
  const btVector3 origin = platform.state_->body->getWorldTransform().getOrigin();
  // The bodies of the world below the platform; each rider's change is its own, so the order
  // does not matter, and a level has far fewer bodies than objects below a platform.
  const Transform& deck = platform.transform();
  for (auto& [id, rb] : bodies_) {
    Rigidbody& rider = *rb;
    if (&rider == &platform || rider.isKinematic || !rider.transform().IsChildOf(deck)) continue;
    btRigidBody& body = *rider.state_->body;
    const btVector3 arm = body.getWorldTransform().getOrigin() - origin;
    const btVector3 change = deltaLinear + deltaAngular.cross(arm);
    body.setLinearVelocity(body.getLinearVelocity() + change * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() + deltaAngular * body.getAngularFactor());
    body.activate(true);
  }
}

bool PhysicsWorld::MovesKinematically(const Rigidbody& rb) {
  return rb.isKinematic && (rb.movePosition_ || rb.moveRotation_);
}

void PhysicsWorld::ApplyMoves(float dt) {
  // Parents first, so a moved body below a moved body ends where it asked to be.
  BodiesByDepth(arena_.depthOrder);
  CollectMovers();
  FindRiders();
  TakeMoves(dt);
  PushMovedPoses();
  SettleRiders();
}

void PhysicsWorld::CollectMovers() {
  std::vector<const GameObject*>& movers = arena_.movers;
  movers.clear();
  for (const Rigidbody* rb : arena_.depthOrder)
    if (MovesKinematically(*rb)) movers.push_back(&rb->gameObject());
}

// Only the objects of moving bodies are asked for their body.
bool PhysicsWorld::BelowMovingKinematic(const Transform& t) const {
  const std::vector<const GameObject*>& movers = arena_.movers;
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    const GameObject& go = p->gameObject();
    if (std::find(movers.begin(), movers.end(), &go) == movers.end()) continue;
    if (auto* rb = go.GetComponent<Rigidbody>(); rb && MovesKinematically(*rb)) return true;
  }
  return false;
}

// Simulated bodies below a kinematic body about to move, whose transforms code has not moved
// since the last step (a SetParent keeps the pose): they ride, see SettleRiders.
void PhysicsWorld::FindRiders() {
  std::vector<Rigidbody*>& riders = arena_.riders;
  riders.clear();
  // Nobody rides when no kinematic body moves: the parent walks below are skipped.
  if (arena_.movers.empty()) return;
  for (Rigidbody* rb : arena_.depthOrder) {
    if (rb->isKinematic || !rb->transform().parent() || !BelowMovingKinematic(rb->transform())) continue;
    const btTransform& w = rb->state_->body->getWorldTransform();
    const Transform& t = rb->transform();
    constexpr float kSame = 1e-4f;
    if (glm::length(t.position() - FromBt(w.getOrigin())) < kSame &&
        std::abs(glm::dot(t.rotation(), FromBt(w.getRotation()))) > 1 - kSame)
      riders.push_back(rb);
  }
}

// The moves asked for since the last step land on the transforms; a kinematic body's move
// becomes its velocity for the step, and its riders take on the change.
void PhysicsWorld::TakeMoves(float dt) {
  std::vector<Rigidbody*>& moved = arena_.moved;
  moved.clear();
  for (Rigidbody* rb : arena_.depthOrder) {
    BodyState& bs = *rb->state_;
    btRigidBody& body = *bs.body;
    const bool move = rb->movePosition_ || rb->moveRotation_;
    bs.stepLinear = bs.stepAngular = btVector3(0, 0, 0);
    if (!move) {
      // A kinematic body that moved last step and not now stops; its riders keep going.
      if (rb->isKinematic && (!body.getLinearVelocity().isZero() || !body.getAngularVelocity().isZero()))
        CarryRiders(*rb, -body.getLinearVelocity(), -body.getAngularVelocity());
      continue;
    }
    Transform& t = rb->transform();
    const Vec3 p = rb->movePosition_.value_or(t.position());
    const Quat q = rb->moveRotation_.value_or(t.rotation());
    rb->movePosition_.reset();
    rb->moveRotation_.reset();
    if (rb->isKinematic) {
      btVector3 linear, angular;
      btTransformUtil::calculateVelocity(body.getWorldTransform(), ToBt(p, q), dt, linear, angular);
      CarryRiders(*rb, linear - body.getLinearVelocity(), angular - body.getAngularVelocity());
      bs.stepLinear = linear;
      bs.stepAngular = angular;
    }
    t.SetPositionAndRotation(p, q);
    moved.push_back(rb);
  }
}

void PhysicsWorld::PushMovedPoses() {
  for (Rigidbody* rb : arena_.moved) {
    BodyState& bs = *rb->state_;
    btRigidBody& body = *bs.body;
    const Transform& t = rb->transform();
    const btTransform pose = ToBt(t.position(), t.rotation());
    if (rb->isKinematic) {
      // Bullet derives the kinematic velocity from the move, so contacts carry and push.
      body.setWorldTransform(pose);
      arena_.movedKinematic.push_back(&body);
    } else {
      body.setCenterOfMassTransform(pose);
    }
    body.activate(true);
    world_->updateSingleAabb(&body);
    MarkSynced(bs, t);
    PlaceFollowers(*rb);
  }
}

// A rider is not teleported along with its platform: CarryRiders gave it the platform's
// change of velocity, so it travels with the platform and its contact with the deck sees no
// extra slip. Only its local pose changes here. Moves of a parent made by code do carry it
// along (see SyncBodies).
void PhysicsWorld::SettleRiders() {
  for (Rigidbody* rb : arena_.riders) {
    BodyState& bs = *rb->state_;
    Transform& t = rb->transform();
    const btTransform& w = bs.body->getWorldTransform();
    t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
    MarkSynced(bs, t);
    for (Collider* c : bs.colliders) c->state_->version = c->transform().Version();
  }
}

void PhysicsWorld::WakeTouchers() {
  if (arena_.movedKinematic.empty()) return;
  std::vector<const btCollisionObject*>& movedKinematic = arena_.wakeSorted;
  movedKinematic.assign(arena_.movedKinematic.begin(), arena_.movedKinematic.end());
  std::sort(movedKinematic.begin(), movedKinematic.end());
  // Bullet wakes what touches a moving kinematic body only while the contact lasts, and
  // never for a static collider moved by code; a body resting on something that moves away
  // would otherwise hang asleep in the air.
  // A body leaving the world takes its speculative contacts with it (ForgetSpeculativeContacts),
  // so every manifold here names bodies still in the world.
  const auto wake = [](const btCollisionObject* o) {
    if (!o->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(o)->activate(true);
  };
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (std::binary_search(movedKinematic.begin(), movedKinematic.end(), a)) wake(b);
    if (std::binary_search(movedKinematic.begin(), movedKinematic.end(), b)) wake(a);
  }
}

void PhysicsWorld::SyncIn(float stepDt) {
  arena_.movedKinematic.clear();
  // The moves sort the bodies by depth themselves, and change no depth.
  if (stepDt > 0) ApplyMoves(stepDt);
  else BodiesByDepth(arena_.depthOrder);
  depthsChanged_ = false;
  SyncBodies();
  SyncColliders();
  WakeTouchers();
}

void PhysicsWorld::SyncBodies() {
  for (Rigidbody* rb : arena_.depthOrder) {
    SyncBodySettings(*rb);
    BodyState& bs = *rb->state_;
    Transform& t = rb->transform();
    if (t.Version() == bs.version) continue;
    btRigidBody& body = *bs.body;
    const btTransform pose = ToBt(t.position(), t.rotation());
    const bool carried = t.parent() && t.localPosition() == bs.localPosition && t.localRotation() == bs.localRotation;
    if (rb->isKinematic && carried) {
      // A kinematic body riding on a moved parent pushes like a move of its own.
      body.setWorldTransform(pose);
      arena_.movedKinematic.push_back(&body);
    } else {
      body.setCenterOfMassTransform(pose);  // a teleport: velocity kept, no sweep
    }
    body.activate(true);
    world_->updateSingleAabb(&body);
    MarkSynced(bs, t);
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    depthsChanged_ = depthsChanged_ || depth != bs.depth;
    bs.depth = depth;
    PlaceFollowers(*rb);
  }
}

// Colliders: changed shapes, triggers and layers are rebuilt; moved ones follow.
void PhysicsWorld::SyncColliders() {
  std::vector<Collider*>& all = arena_.colliders;
  all.clear();
  for (auto& [id, c] : colliders_) all.push_back(c);
  for (Collider* c : all)
    if (c->state_->world == this) SyncCollider(*c);
}

void PhysicsWorld::SyncCollider(Collider& c) {
  ColliderState& cs = *c.state_;
  Transform& t = c.transform();
  const std::uint64_t v = t.Version();
  const bool changed = v != cs.version;
  const ShapeDesc desc = c.Shape();
  // The scale can only have changed with the transform.
  const Vec3 scale = changed ? t.lossyScale() : cs.scale;
  const int layer = c.gameObject().layer();
  if (c.isTrigger != cs.trigger || layer != cs.layer || (changed && scale != cs.scale) || desc != cs.desc) {
    // A collider that turns trigger (or back) ends its contacts; they start again as the other kind.
    if (c.isTrigger != cs.trigger) EndPairsOf(c);
    Detach(c);
    cs.desc = desc;
    cs.scale = scale;
    cs.trigger = c.isTrigger;
    cs.layer = layer;
    BuildShape(c);
    Attach(c, ResolveBody(c));
    return;
  }
  if (!changed) return;
  Rigidbody* rb = cs.body;
  if (const std::uint64_t hierarchy = World::HierarchyChanges(); cs.bodyFoundAt != hierarchy) {
    rb = ResolveBody(c);
    if (rb != cs.body) {
      Detach(c);
      Attach(c, rb);
      return;
    }
    cs.bodyFoundAt = hierarchy;
  }
  cs.version = v;
  if (rb) {
    const btTransform offset = OffsetInBody(c, *rb);
    if (!(offset == cs.offset)) {
      cs.offset = offset;
      if (cs.trigger) {
        PlaceFollowers(*rb);
      } else {
        RebuildBody(*rb);
      }
    }
  } else if (cs.object) {
    cs.object->setWorldTransform(ShapePose(c));
    world_->updateSingleAabb(cs.object.get());
    arena_.movedKinematic.push_back(cs.object.get());
  }
}

void PhysicsWorld::ApplyForcesAndDrag(float dt) {
  const Vec3 zero(0);
  for (auto& [id, rb] : bodies_) {
    btRigidBody& body = *rb->state_->body;
    if (!rb->isKinematic) {
      // Nothing asked since the last step: every request is zero.
      const bool pushed = rb->pushed_ && (rb->force_ != zero || rb->torque_ != zero || rb->impulse_ != zero ||
                                          rb->angularImpulse_ != zero || rb->velocityChange_ != zero ||
                                          rb->angularVelocityChange_ != zero);
      if (pushed) body.activate(true);
      if (rb->impulse_ != zero) body.applyCentralImpulse(ToBt(rb->impulse_));
      if (rb->angularImpulse_ != zero) body.applyTorqueImpulse(ToBt(rb->angularImpulse_));
      if (rb->velocityChange_ != zero)
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb->velocityChange_) * body.getLinearFactor());
      if (rb->angularVelocityChange_ != zero)
        body.setAngularVelocity(body.getAngularVelocity() +
                                ToBt(rb->angularVelocityChange_) * body.getAngularFactor());
      if (body.isActive()) {
        // A rider's drag brakes it towards rest on what carries it, not towards rest in the world.
        btVector3 carried(0, 0, 0);
        if (rb->drag > 0 && rb->transform().parent())
          if (const Rigidbody* carrier = Carrier(*rb)) {
            const BodyState& cs = *carrier->state_;
            const btVector3 arm = body.getWorldTransform().getOrigin() - cs.body->getWorldTransform().getOrigin();
            carried = (cs.stepLinear + cs.stepAngular.cross(arm)) * body.getLinearFactor();
          }
        if (rb->drag > 0) body.setLinearVelocity(carried + (body.getLinearVelocity() - carried) / (1 + rb->drag * dt));
        if (rb->angularDrag > 0) body.setAngularVelocity(body.getAngularVelocity() / (1 + rb->angularDrag * dt));
      }
      if (rb->force_ != zero) body.applyCentralForce(ToBt(rb->force_));
      if (rb->torque_ != zero) body.applyTorque(ToBt(rb->torque_));
    }
    if (!rb->pushed_) continue;
    rb->force_ = rb->torque_ = rb->impulse_ = rb->angularImpulse_ = zero;
    rb->velocityChange_ = rb->angularVelocityChange_ = zero;
    rb->pushed_ = false;
  }
}

const Rigidbody* PhysicsWorld::Carrier(const Rigidbody& rb) {
  for (const Transform* p = rb.transform().parent(); p; p = p->parent())
    if (const auto* body = p->gameObject().GetComponent<Rigidbody>(); body && body->isKinematic && body->state_ &&
                                                                      body->state_->world)
      return body;
  return nullptr;
}

void PhysicsWorld::WriteBack() {
  std::vector<Rigidbody*>& written = arena_.written;
  written.clear();
  // The step's order unless a body changed depth since (bodies join and leave between steps).
  if (depthsChanged_) BodiesByDepth(arena_.depthOrder);
  for (Rigidbody* rb : arena_.depthOrder) {
    BodyState& bs = *rb->state_;
    btRigidBody& body = *bs.body;
    // Forces last one step; Bullet keeps them otherwise.
    body.clearForces();
    if (rb->isKinematic) {
      // A kinematic body's velocity is known only once Bullet has derived it from the move.
      bs.preStepVelocity = body.getLinearVelocity();
      continue;
    }
    const bool asleep = body.getActivationState() == ISLAND_SLEEPING;
    if (asleep && !bs.movedLastStep) continue;
    bs.movedLastStep = !asleep;
    Transform& t = rb->transform();
    const btTransform& w = body.getWorldTransform();
    t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
    written.push_back(rb);
  }
  // Versions once everything is written: a parent written after its child moves the child.
  for (Rigidbody* rb : written) {
    BodyState& bs = *rb->state_;
    MarkSynced(bs, rb->transform());
    for (Collider* c : bs.colliders) c->state_->version = c->transform().Version();
    PlaceFollowers(*rb);
  }
}

}  // namespace engine::detail
