/*
 * Builds a new engine for each test and gives the tests behaviours whose hooks write to one shared
 * log. A test spawns recorders, runs frames by hand and compares the log, or the part of it after
 * a remembered index, with the expected order. The log is static and outlives the engine, so
 * set-up empties it before anything can write to it.
 */
#pragma once
// A running engine on the core fixture assets, with two small behaviours that log their hooks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/EventList.h"

namespace coretest {

// A static local of an inline function is one object across the whole program, so all files that
// include this header append to the same log.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public engine::Behaviour {
 public:
  std::string Label = "recorder";
  engine::Ref<engine::GameObject> Other;
  int Counted = 0;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }
  // Adds its argument rather than logging it, so a test can check which values arrived and not
  // just that a call came.
  void Count(int n) { Counted += n; }
  void Note(const std::string& what) { Log().push_back(Label + "." + what); }
};

// Stands for a button: an event list designers wire to other objects.
class Presser : public engine::Behaviour {
 public:
  engine::EventList<> OnPressed;
  engine::Ref<engine::GameObject> Self;
};

class Thing {
 public:
  int value = 0;
};

inline engine::EngineOptions FixtureOptions() {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/core/assets";
  o.fixedDeltaTime = 0.02f;
  return o;
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    engine = std::make_unique<engine::Engine>(FixtureOptions());
    // Registration ties the names used in data and calls by name to these members.
    engine->registry().Register<Recorder>("Recorder").Field("Label", &Recorder::Label).Field("Other", &Recorder::Other)
        .Method("Ping", &Recorder::Ping).Method("Count", &Recorder::Count);
    engine->registry().Register<Presser>("Presser").Field("OnPressed", &Presser::OnPressed).Field("Self", &Presser::Self);
  }
  void TearDown() override { engine.reset(); }

  engine::World& world() { return engine->world(); }
  // The label is set before Adopt because adopting an active object runs Awake and OnEnable at
  // once, and both log the label. The world owns the object, so the returned reference is good
  // only until it is destroyed.
  Recorder& Spawn(const std::string& label, engine::Transform* parent = nullptr) {
    auto go = std::make_unique<engine::GameObject>(label);
    auto& r = go->AddComponent<Recorder>();
    r.Label = label;
    world().Adopt(std::move(go), parent);
    return r;
  }
  // Log entries from index `from` on.
  std::vector<std::string> Since(std::size_t from) const {
    return {Log().begin() + static_cast<long>(from), Log().end()};
  }

  std::unique_ptr<engine::Engine> engine;
};

}  // namespace coretest
