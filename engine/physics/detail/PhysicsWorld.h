#pragma once
// The Bullet world behind PhysicsModule and the per-component state it keeps. Internal to
// the physics module.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <unordered_map>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/detail/Contacts.h"
#include "engine/physics/detail/StepArena.h"

namespace engine {
struct ProjectSettings;
}

namespace engine::detail {

class PhysicsWorld;

// Bullet keeps the speculative contacts of fast (swept) bodies in the dispatcher until the next
// step begins, naming the bodies directly; they are let go before a body or collider object
// leaves the world, so that nothing reads a deleted object in between. The next step makes
// them anew.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void ForgetSpeculativeContacts() { releasePredictiveContacts(); }
};

// World bounds of a shape on a transform; mesh vertices for mesh shapes.
Bounds ShapeBounds(const ShapeDesc& d, const Transform& t, const std::vector<Vec3>* meshVertices);

// btCollisionObject user index: what the user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct ColliderState {
  PhysicsWorld* world = nullptr;  // set while the collider is in a world
  std::uint32_t id = 0;           // order of joining the world
  Rigidbody* body = nullptr;      // the body it is part of, or null when static
  ShapeDesc desc;                 // what the shape was built from
  Vec3 scale{1, 1, 1};
  bool trigger = false;
  int layer = 0;                  // as last seen; a change re-filters its pairs
  float volume = 0;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object: static collider or trigger
  btTransform offset = btTransform::getIdentity();  // shape pose in the body's frame
  std::uint64_t version = 0;
  // World::HierarchyChanges when body was last found to be the one above: it stays so until
  // parents, activation or components change.
  std::uint64_t bodyFoundAt = 0;
};

struct BodyState {
  PhysicsWorld* world = nullptr;
  std::uint32_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<Collider*> colliders;  // attached, solid and trigger, in id order
  std::uint64_t version = 0;
  Vec3 localPosition{0, 0, 0};
  Quat localRotation{1, 0, 0, 0};
  // Settings as last applied to Bullet.
  float mass = 0;
  bool kinematic = false;
  bool gravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  btVector3 preStepVelocity{0, 0, 0};
  // A kinematic body's motion in the coming step, as its move asks (zero when it stands).
  btVector3 stepLinear{0, 0, 0}, stepAngular{0, 0, 0};
  bool movedLastStep = true;  // written back once more after falling asleep
  int depth = 0;              // hierarchy depth, so parents are written back first
};

// Colliders or bodies by id, in joining order: ids only grow, so a list sorted by id is walked
// each step as a plain array.
template <class T>
class ById {
 public:
  using Entry = std::pair<std::uint32_t, T*>;
  void Add(std::uint32_t id, T* item) {
    if (!entries_.empty() && entries_.back().first >= id) throw std::logic_error("ids join in increasing order");
    entries_.emplace_back(id, item);
  }
  void Remove(std::uint32_t id) {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, std::uint32_t key) { return e.first < key; });
    if (at != entries_.end() && at->first == id) entries_.erase(at);
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const ProjectSettings& project);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running engine's PhysicsModule, or null.
  static PhysicsWorld* Find();

  // Component registration (from OnEnable / OnDisable).
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  // destroying: the colliders it held are going too and are not handed on.
  void RemoveBody(Rigidbody& rb, bool destroying);

  void Step(float dt);
  // Pushes code-moved transforms and changed settings into Bullet; with a step length, also
  // carries out the moves requested since the last step.
  void SyncIn(float stepDt);
  std::uint64_t stepCount() const { return steps_; }

  // Queries.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
  Vec3 gravity() const;
  void SetGravity(const Vec3& g);

  // Body-side helpers for Rigidbody.
  void WakeUp(Rigidbody& rb);

  // The objects a cast against a layer mask can hit: those of colliders on its layers and
  // every compound body (its parts are told apart per hit). Kept until objects join, leave or
  // change shape, or a layer changes.
  const std::vector<btCollisionObject*>& CastCandidates(std::uint32_t layerMask);

  // Filtering, used by Bullet's callbacks.
  bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;
  bool LayersCollide(const Collider& a, const Collider& b) const;
  bool QueriesHitTriggers(QueryTriggerInteraction q) const;
  Collider* ColliderById(std::uint32_t id) const;

  static Collider* ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
  }
  // Bullet's global hooks: combined friction and bounciness, and which colliders a
  // contact point belongs to; layer filtering between the parts of compound bodies.
  static bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int);
  static bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1);

 private:
  struct Filter : btOverlapFilterCallback {
    PhysicsWorld* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  // Attachment of colliders to bodies.
  Rigidbody* ResolveBody(Collider& c) const;
  void Attach(Collider& c, Rigidbody* rb);
  void Detach(Collider& c);
  void BuildShape(Collider& c);
  void CreateOwnObject(Collider& c);
  void RebuildBody(Rigidbody& rb);
  void ApplyMassProps(Rigidbody& rb);
  void ApplyFlags(Rigidbody& rb);
  btTransform ShapePose(const Collider& c) const;
  btTransform OffsetInBody(const Collider& c, const Rigidbody& rb) const;
  void PlaceFollowers(Rigidbody& rb);
  void SyncBodySettings(Rigidbody& rb);

  // Step phases, in order. Moves: the kinematic bodies about to move, the simulated bodies
  // riding on them, the moves taken, the moved poses pushed into Bullet, the riders' poses.
  void ApplyMoves(float dt);
  static bool MovesKinematically(const Rigidbody& rb);
  void CollectMovers();
  bool BelowMovingKinematic(const Transform& t) const;
  void FindRiders();
  void TakeMoves(float dt);
  void PushMovedPoses();
  void SettleRiders();
  void CarryRiders(Rigidbody& platform, const btVector3& deltaLinear, const btVector3& deltaAngular);
  // Syncing in: bodies and colliders changed by code since the last step, then a wake-up of
  // whatever rests on something that moved.
  void SyncBodies();
  void SyncColliders();
  void SyncCollider(Collider& c);
  void WakeTouchers();
  void ApplyForcesAndDrag(float dt);
  // The kinematic body a simulated body rides on as its descendant, or null.
  static const Rigidbody* Carrier(const Rigidbody& rb);
  void WriteBack();
  // Events: one walk over Bullet's manifolds for the touching points, then the pairs that
  // stopped touching and those that started.
  void GatherEvents(std::vector<ContactEvent>& out);
  void CollectTouchPoints();
  void EmitExits(std::vector<ContactEvent>& out);
  void EmitEnters(std::vector<ContactEvent>& out);
  void Deliver(const std::vector<ContactEvent>& events);
  void EndPairsOf(Collider& c);
  // Empties a delivered list, keeping the point lists of its events for the next ones.
  void RecycleEvents(std::vector<ContactEvent>& events);
  // The enter or exit event of a touching pair, with the bodies' velocities from before the step.
  ContactEvent EventOf(const Touch& t, bool enter) const;
  // A body's velocity from before the step; zero for none.
  static Vec3 VelocityOf(const Ref<Rigidbody>& rb);
  // Every body, parents before their children, in joining order otherwise.
  void BodiesByDepth(std::vector<Rigidbody*>& out) const;
  // Records the body's pose as the one Bullet has, so the next sync does not push it again.
  static void MarkSynced(BodyState& bs, const Transform& t);

  const ProjectSettings& project_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_, boxSphere_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
  Filter filter_;
  ById<Collider> colliders_;
  std::unordered_map<std::uint32_t, Collider*> colliderById_;
  ById<Rigidbody> bodies_;
  std::uint32_t nextId_ = 1;
  std::uint64_t steps_ = 0;
  // The pairs touching after the last step, sorted by key.
  std::vector<std::pair<PairKey, Touch>> touching_;
  std::vector<ContactEvent> pendingExits_;  // from colliders taken out between steps
  StepArena arena_;
  bool depthsChanged_ = true;  // by the last sync: arena_.depthOrder no longer sorted by depth
  struct Candidates {
    std::uint32_t mask = 0;
    std::uint64_t objectsVersion = 0, layerChanges = 0;
    std::vector<btCollisionObject*> objects;
  };
  std::vector<Candidates> castCandidates_;
  std::uint64_t objectsVersion_ = 1;  // bumped when objects join, leave or change shape
};

}  // namespace engine::detail
