// Contact and trigger events: which collider pairs touch after a step, what changed since the
// step before, and delivery to the behaviours of both sides.

#include <algorithm>
#include <exception>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine::detail {

namespace {
// Shapes closer than this count as touching (Bullet keeps points a little further apart).
constexpr btScalar kTouchDistance = 0.01f;
}  // namespace

Vec3 PhysicsWorld::VelocityOf(const Ref<Rigidbody>& rb) {
  Rigidbody* body = rb.Get();
  if (!body || !body->state_->world) return Vec3(0);
  return FromBt(body->state_->preStepVelocity);
}

ContactEvent PhysicsWorld::EventOf(const Touch& t, bool enter) const {
  ContactEvent e;
  e.enter = enter;
  e.trigger = t.trigger;
  e.a = t.a;
  e.b = t.b;
  e.bodyA = t.bodyA;
  e.bodyB = t.bodyB;
  e.velocityA = VelocityOf(t.bodyA);
  e.velocityB = VelocityOf(t.bodyB);
  return e;
}

void PhysicsWorld::EndPairsOf(Collider& c) {
  const std::uint32_t id = c.state_->id;
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->first.a == id || it->first.b == id) {
      pendingExits_.push_back(EventOf(it->second, false));
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsWorld::GatherEvents(std::vector<ContactEvent>& out) {
  // The pairs touching now, by collider id; contacts are read again only for new pairs.
  std::vector<PairKey>& now = touchingNow_;
  now.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kTouchDistance) continue;
      const auto ia = static_cast<std::uint32_t>(p.m_index0), ib = static_cast<std::uint32_t>(p.m_index1);
      if (ia == ib || ia == 0 || ib == 0) continue;
      const PairKey key{std::min(ia, ib), std::max(ia, ib)};
      if (now.empty() || !(now.back() == key)) now.push_back(key);
    }
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());

  // Pairs that stopped touching.
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (!std::binary_search(now.begin(), now.end(), it->first)) {
      out.push_back(EventOf(it->second, false));
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
  // Pairs that started touching.
  const std::size_t firstEnter = out.size();
  std::vector<PairKey> entered;
  for (const PairKey& key : now) {
    if (touching_.count(key)) continue;
    Collider* a = ColliderById(key.a);
    Collider* b = ColliderById(key.b);
    if (!a || !b) continue;
    Touch t;
    t.a = a;
    t.b = b;
    t.bodyA = a->state_->body;
    t.bodyB = b->state_->body;
    t.trigger = a->state_->trigger || b->state_->trigger;
    ContactEvent e = EventOf(t, true);
    touching_.emplace(key, std::move(t));
    out.push_back(std::move(e));
    entered.push_back(key);
  }
  if (entered.empty()) return;
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kTouchDistance) continue;
      const auto ia = static_cast<std::uint32_t>(p.m_index0), ib = static_cast<std::uint32_t>(p.m_index1);
      const PairKey key{std::min(ia, ib), std::max(ia, ib)};
      auto at = std::lower_bound(entered.begin(), entered.end(), key);
      if (at == entered.end() || !(*at == key)) continue;
      ContactEvent& e = out[firstEnter + static_cast<std::size_t>(at - entered.begin())];
      if (e.trigger) continue;
      // Bullet's normal points from the second object towards the first; ours from b to a.
      const Vec3 normal = FromBt(p.m_normalWorldOnB) * (ia < ib ? 1.0f : -1.0f);
      const Vec3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
      e.contacts.push_back({point, normal, static_cast<float>(p.getDistance())});
    }
  }
}

namespace {
// Behaviours on the collider's object, then on its body's object; taken before any call so
// that what the calls add or destroy does not disturb the walk.
std::vector<Ref<Behaviour>> Receivers(Collider& c, Rigidbody* rb) {
  std::vector<Ref<Behaviour>> out;
  for (Behaviour* b : c.gameObject().GetComponents<Behaviour>()) out.emplace_back(b);
  if (rb && rb->IsAlive() && &rb->gameObject() != &c.gameObject())
    for (Behaviour* b : rb->gameObject().GetComponents<Behaviour>()) out.emplace_back(b);
  return out;
}

template <class F>
void Send(Collider& c, Rigidbody* rb, const char* hook, F&& call) {
  for (const Ref<Behaviour>& r : Receivers(c, rb)) {
    Behaviour* b = r.Get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    try {
      call(*b);
    } catch (const std::exception& e) {
      World::ReportHookError(*b, hook, e);
    }
  }
}

Collision CollisionFor(const ContactEvent& e, bool sideA) {
  const Ref<Collider>& other = sideA ? e.b : e.a;
  const Ref<Collider>& self = sideA ? e.a : e.b;
  const Ref<Rigidbody>& otherBody = sideA ? e.bodyB : e.bodyA;
  Collision c;
  c.collider = other;
  c.rigidbody = otherBody;
  c.gameObject = Ref<GameObject>(&other->gameObject());
  if (Rigidbody* rb = otherBody.Get()) {
    c.transform = Ref<Transform>(&rb->transform());
  } else {
    c.transform = Ref<Transform>(&other->transform());
  }
  c.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  c.contacts.reserve(e.contacts.size());
  for (const ContactData& d : e.contacts)
    c.contacts.push_back({d.point, sideA ? d.normalOnA : -d.normalOnA, d.separation, self, other});
  return c;
}
}  // namespace

void PhysicsWorld::Deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    // Each side is checked again: the first side's handlers may destroy the second.
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? e.a : e.b).Get();
      Collider* other = (side == 0 ? e.b : e.a).Get();
      if (!self || !other) break;  // a destroyed collider has nothing left to name
      Rigidbody* body = (side == 0 ? e.bodyA : e.bodyB).Get();
      if (e.trigger) {
        // A handler may destroy the other collider; later receivers then get nothing.
        const Ref<Collider> otherRef(other);
        if (e.enter) {
          Send(*self, body, "OnTriggerEnter", [&otherRef](Behaviour& b) {
            if (Collider* o = otherRef.Get()) b.OnTriggerEnter(*o);
          });
        } else {
          Send(*self, body, "OnTriggerExit", [&otherRef](Behaviour& b) {
            if (Collider* o = otherRef.Get()) b.OnTriggerExit(*o);
          });
        }
      } else {
        const Collision c = CollisionFor(e, side == 0);
        if (e.enter) {
          Send(*self, body, "OnCollisionEnter", [&c](Behaviour& b) { b.OnCollisionEnter(c); });
        } else {
          Send(*self, body, "OnCollisionExit", [&c](Behaviour& b) { b.OnCollisionExit(c); });
        }
      }
    }
  }
}

}  // namespace engine::detail
