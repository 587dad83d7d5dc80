/*
 * Gives each physics test a fresh engine with the physics module added, then lets the test build
 * objects in code and push time forward by hand. The helpers place their objects in the current
 * engine's world, so the references they return are good only until that engine is replaced or
 * torn down. Events recorded during a frame carry the step count of the module, found through the
 * current engine rather than through the fixture, so the recorder also works in tests that make
 * their own engine.
 */
#pragma once
// A running engine with the physics module on the physics fixture assets, helpers that build
// bodies and colliders in code, and a behaviour that records the events it receives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

struct EventRecord {
  std::string kind;   // "CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"
  std::string other;  // name of the other collider's object
  // The module's step count when the callback ran, or 0 if the current engine has no physics
  // module.
  std::uint64_t step = 0;
  // Filled for collisions only. Trigger records are built from the first three fields, so this
  // stays zero and contacts stays empty.
  engine::Vec3 relativeVelocity{0, 0, 0};
  std::vector<engine::ContactPoint> contacts;
};

// Records every contact and trigger event; optional hooks run inside the callbacks.
class EventLog : public engine::Behaviour {
 public:
  std::vector<EventRecord> events;
  // Both hooks run after the event has been recorded, so a hook that counts events already sees
  // the one it is called for. The exit callbacks have no hook.
  std::function<void(EventLog&, const engine::Collision&)> onCollisionEnter;
  std::function<void(EventLog&, engine::Collider&)> onTriggerEnter;
  // The body's velocity as last seen in FixedUpdate. Without a Rigidbody on the same object it
  // keeps its old value.
  engine::Vec3 lastFixedVelocity{0, 0, 0};

  void FixedUpdate() override {
    if (auto* rb = gameObject().GetComponent<engine::Rigidbody>()) lastFixedVelocity = rb->velocity();
  }
  void OnCollisionEnter(const engine::Collision& c) override {
    Add("CollisionEnter", c);
    if (onCollisionEnter) onCollisionEnter(*this, c);
  }
  void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter(engine::Collider& other) override {
    events.push_back({"TriggerEnter", other.gameObject().name(), Step()});
    if (onTriggerEnter) onTriggerEnter(*this, other);
  }
  void OnTriggerExit(engine::Collider& other) override {
    events.push_back({"TriggerExit", other.gameObject().name(), Step()});
  }

  // The comparison adds 1 for a match and 0 otherwise. The kind must match in full.
  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& e : events) n += e.kind == kind;
    return n;
  }
  // Gives the events in the order they arrived, each as kind and name, such as "CollisionEnter
  // Gem", so that a test can compare a whole sequence at once.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.kind + " " + e.other);
    return out;
  }

 private:
  static std::uint64_t Step();
  void Add(const char* kind, const engine::Collision& c) {
    // A collision may come without a collider, and is then logged under "?". The contacts are
    // copied into the record, so they can be read after the callback has returned.
    events.push_back({kind, c.collider ? c.collider->gameObject().name() : "?", Step(), c.relativeVelocity, c.contacts});
  }
};

inline std::uint64_t EventLog::Step() {
  auto* m = engine::Engine::Current().FindModule<engine::PhysicsModule>();
  return m ? m->stepCount() : 0;
}

// The assets path is relative to the test fixtures folder. The fixed step of 0.02 s must stay
// equal to the frame length in PhysicsTest::Step, or one frame would no longer be one step.
inline engine::EngineOptions FixtureOptions(const std::string& assets = "physics/assets") {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/" + assets;
  o.fixedDeltaTime = 0.02f;
  return o;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { engine.reset(); }

  void Start(const std::string& assets = "physics/assets") {
    // The old engine goes first. Assigning the new one directly would construct it while the old
    // one was still alive.
    engine.reset();
    engine = std::make_unique<engine::Engine>(FixtureOptions(assets));
    physics = &engine->AddModule<engine::PhysicsModule>(*engine);
  }

  engine::World& world() { return engine->world(); }

  // One frame of 0.02 s: exactly one fixed step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->RunFrame(0.02f);
  }

  engine::GameObject& Object(const std::string& name, const engine::Vec3& position = {0, 0, 0},
                             engine::Transform* parent = nullptr) {
    engine::GameObject& go = world().CreateObject(name, parent);
    // The parent is already set here and the position is in world space, so a child made with a
    // parent still ends up at the given point.
    go.transform().SetPosition(position);
    return go;
  }

  // A static box whose top face is at y = 0 (before rotation), centred under position.
  engine::BoxCollider& Ground(const engine::Vec3& size = {40, 1, 40}, const engine::Vec3& position = {0, 0, 0}) {
    engine::GameObject& go = Object("Ground", position);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    // The centre is relative to the object: with a height of 1 it lies at -0.5, and the box
    // reaches from -1 up to 0.
    box.center = {0, -size.y / 2, 0};
    return box;
  }

  // Makes a simulated body with a sphere collider. It returns the Rigidbody, through which the
  // test can reach the object and its transform.
  engine::Rigidbody& Ball(const std::string& name, const engine::Vec3& position, float radius = 0.5f,
                          engine::Transform* parent = nullptr) {
    engine::GameObject& go = Object(name, position, parent);
    go.AddComponent<engine::SphereCollider>().radius = radius;
    return go.AddComponent<engine::Rigidbody>();
  }

  std::unique_ptr<engine::Engine> engine;
  // Not owned. It is set again by Start, so a copy taken before a restart must not be used after
  // it.
  engine::PhysicsModule* physics = nullptr;
};

}  // namespace physicstest
