// Contact and trigger events: which collider pairs touch after a step, what changed since the
// step before, and delivery to the behaviours of both sides.

#include <algorithm>
#include <cstddef>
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
  std::erase_if(touching_, [&](const std::pair<PairKey, Touch>& pair) {
    if (pair.first.a != id && pair.first.b != id) return false;
    pendingExits_.push_back(EventOf(pair.second, false));
    return true;
  });
}

void PhysicsWorld::RecycleEvents(std::vector<ContactEvent>& events) {
  for (ContactEvent& e : events)
    if (e.contacts.capacity() > 0) {
      e.contacts.clear();
      arena_.spareContacts.push_back(std::move(e.contacts));
    }
  events.clear();
}

void PhysicsWorld::GatherEvents(std::vector<ContactEvent>& out) {
  CollectTouchPoints();
  EmitExits(out);
  EmitEnters(out);
}

// The touching points of every manifold, and the pairs they name, sorted by collider ids.
void PhysicsWorld::CollectTouchPoints() {
  std::vector<TouchPoint>& points = arena_.points;
  std::vector<PairKey>& now = arena_.touchingNow;
  points.clear();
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
      points.push_back({key, i, j});
      if (now.empty() || !(now.back() == key)) now.push_back(key);
    }
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
}

// Pairs that stopped touching, in key order; both lists are sorted by key.
void PhysicsWorld::EmitExits(std::vector<ContactEvent>& out) {
  const std::vector<PairKey>& now = arena_.touchingNow;
  std::size_t kept = 0;
  for (std::size_t i = 0, k = 0; i < touching_.size(); ++i) {
    const PairKey& key = touching_[i].first;
    while (k < now.size() && now[k] < key) ++k;
    if (k < now.size() && now[k] == key) {
      if (kept != i) touching_[kept] = std::move(touching_[i]);
      ++kept;
    } else {
      out.push_back(EventOf(touching_[i].second, false));
    }
  }
  touching_.erase(touching_.begin() + static_cast<std::ptrdiff_t>(kept), touching_.end());
}

// Pairs that started touching, then the points of the solid ones.
void PhysicsWorld::EmitEnters(std::vector<ContactEvent>& out) {
  const std::size_t firstEnter = out.size();
  std::vector<PairKey>& entered = arena_.entered;
  entered.clear();
  std::size_t next = 0;  // the first touching pair not before the key
  for (const PairKey& key : arena_.touchingNow) {
    while (next < touching_.size() && touching_[next].first < key) ++next;
    if (next < touching_.size() && touching_[next].first == key) continue;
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
    if (!t.trigger && !arena_.spareContacts.empty()) {
      e.contacts = std::move(arena_.spareContacts.back());
      arena_.spareContacts.pop_back();
    }
    touching_.emplace(touching_.begin() + static_cast<std::ptrdiff_t>(next), key, std::move(t));
    ++next;
    out.push_back(std::move(e));
    entered.push_back(key);
  }
  if (entered.empty()) return;
  for (const TouchPoint& touch : arena_.points) {
    auto at = std::lower_bound(entered.begin(), entered.end(), touch.key);
    if (at == entered.end() || !(*at == touch.key)) continue;
    ContactEvent& e = out[firstEnter + static_cast<std::size_t>(at - entered.begin())];
    if (e.trigger) continue;
    const btManifoldPoint& p = dispatcher_->getManifoldByIndexInternal(touch.manifold)->getContactPoint(touch.point);
    // Bullet's normal points from the second object towards the first; ours from b to a.
    const bool ordered = static_cast<std::uint32_t>(p.m_index0) < static_cast<std::uint32_t>(p.m_index1);
    const Vec3 normal = FromBt(p.m_normalWorldOnB) * (ordered ? 1.0f : -1.0f);
    const Vec3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
    e.contacts.push_back({point, normal, static_cast<float>(p.getDistance())});
  }
}

namespace {
// Behaviours on the collider's object, then on its body's object; taken before any call so
// that what the calls add or destroy does not disturb the walk.
void Receivers(Collider& c, Rigidbody* rb, std::vector<Ref<Behaviour>>& out) {
  out.clear();
  const auto add = [&out](const GameObject& go) {
    for (const auto& component : go.components())
      if (auto* b = dynamic_cast<Behaviour*>(component.get())) out.emplace_back(b);
  };
  add(c.gameObject());
  if (rb && rb->IsAlive() && &rb->gameObject() != &c.gameObject()) add(rb->gameObject());
}

// The list is borrowed from `spare` for the walk and handed back after it, with its capacity;
// a call that sends again meanwhile gets a list of its own.
template <class F>
void Send(Collider& c, Rigidbody* rb, std::vector<Ref<Behaviour>>& spare, const char* hook, F&& call) {
  std::vector<Ref<Behaviour>> receivers = std::move(spare);
  Receivers(c, rb, receivers);
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* b = r.Get();
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    try {
      call(*b);
    } catch (const std::exception& e) {
      World::ReportHookError(*b, hook, e);
    }
  }
  receivers.clear();
  spare = std::move(receivers);
}

void FillCollision(Collision& c, const ContactEvent& e, bool sideA) {
  const Ref<Collider>& other = sideA ? e.b : e.a;
  const Ref<Collider>& self = sideA ? e.a : e.b;
  const Ref<Rigidbody>& otherBody = sideA ? e.bodyB : e.bodyA;
  c.collider = other;
  c.rigidbody = otherBody;
  c.gameObject = Ref<GameObject>(&other->gameObject());
  if (Rigidbody* rb = otherBody.Get()) {
    c.transform = Ref<Transform>(&rb->transform());
  } else {
    c.transform = Ref<Transform>(&other->transform());
  }
  c.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  c.contacts.clear();
  for (const ContactData& d : e.contacts)
    c.contacts.push_back({d.point, sideA ? d.normalOnA : -d.normalOnA, d.separation, self, other});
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
          Send(*self, body, arena_.receivers, "OnTriggerEnter", [&otherRef](Behaviour& b) {
            if (Collider* o = otherRef.Get()) b.OnTriggerEnter(*o);
          });
        } else {
          Send(*self, body, arena_.receivers, "OnTriggerExit", [&otherRef](Behaviour& b) {
            if (Collider* o = otherRef.Get()) b.OnTriggerExit(*o);
          });
        }
      } else {
        // Borrowed like the receivers: its contact list keeps its capacity.
        Collision c = std::move(arena_.collision);
        FillCollision(c, e, side == 0);
        if (e.enter) {
          Send(*self, body, arena_.receivers, "OnCollisionEnter", [&c](Behaviour& b) { b.OnCollisionEnter(c); });
        } else {
          Send(*self, body, arena_.receivers, "OnCollisionExit", [&c](Behaviour& b) { b.OnCollisionExit(c); });
        }
        arena_.collision = std::move(c);
      }
    }
  }
}

}  // namespace engine::detail
