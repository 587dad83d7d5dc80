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

// The touching points of every manifold, sorted by pair and then in manifold order, and the
// pairs they name, by collider id.
void PhysicsWorld::CollectTouchPoints() {
  std::vector<TouchPoint>& points = arena_.points;
  points.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kTouchDistance) continue;
      const auto ia = static_cast<std::uint32_t>(p.m_index0), ib = static_cast<std::uint32_t>(p.m_index1);
      if (ia == ib || ia == 0 || ib == 0) continue;
      // Bullet's normal points from the second object towards the first; ours from b to a.
      const Vec3 normal = FromBt(p.m_normalWorldOnB) * (ia < ib ? 1.0f : -1.0f);
      const Vec3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
      points.push_back({PairKey{std::min(ia, ib), std::max(ia, ib)}, static_cast<std::uint32_t>(points.size()),
                        {point, normal, static_cast<float>(p.getDistance())}});
    }
  }
  std::sort(points.begin(), points.end());
  std::vector<PairKey>& now = arena_.touchingNow;
  now.clear();
  for (const TouchPoint& p : points)
    if (now.empty() || !(now.back() == p.key)) now.push_back(p.key);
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

// Pairs that started touching, with their points for a solid pair.
void PhysicsWorld::EmitEnters(std::vector<ContactEvent>& out) {
  const std::vector<TouchPoint>& points = arena_.points;
  std::size_t point = 0;  // the first point not before the key
  std::size_t next = 0;   // the first touching pair not before the key
  for (const PairKey& key : arena_.touchingNow) {
    while (point < points.size() && points[point].key < key) ++point;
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
    if (!t.trigger) {
      if (!arena_.spareContacts.empty()) {
        e.contacts = std::move(arena_.spareContacts.back());
        arena_.spareContacts.pop_back();
      }
      for (std::size_t i = point; i < points.size() && points[i].key == key; ++i) e.contacts.push_back(points[i].data);
    }
    touching_.emplace(touching_.begin() + static_cast<std::ptrdiff_t>(next), key, std::move(t));
    ++next;
    out.push_back(std::move(e));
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
