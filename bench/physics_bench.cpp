// The cost of one physics step with many rolling spheres, and of one ray cast.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/physics/assets";
  o.fixedDeltaTime = 0.02f;
  return o;
}

// A walled plane with count spheres in a grid, each pushed every step towards a point that
// circles its starting place, so that all of them keep rolling and bump into their
// neighbours: a busy level where nothing sleeps.
struct Arena {
  std::unique_ptr<engine::Engine> engine;
  engine::PhysicsModule* physics = nullptr;
  std::vector<engine::Rigidbody*> balls;
  std::vector<engine::Vec3> homes;
  float half = 0;
  int step = 0;

  explicit Arena(int count) : engine(std::make_unique<engine::Engine>(Options())) {
    physics = &engine->AddModule<engine::PhysicsModule>(*engine);
    engine::World& w = engine->world();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    half = static_cast<float>(side) * 0.75f + 2;
    auto box = [&w](const char* name, engine::Vec3 at, engine::Vec3 size) {
      engine::GameObject& go = w.CreateObject(name);
      go.transform().SetPosition(at);
      go.AddComponent<engine::BoxCollider>().size = size;
    };
    box("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
    box("North", {0, 1, half}, {2 * half, 2, 1});
    box("South", {0, 1, -half}, {2 * half, 2, 1});
    box("East", {half, 1, 0}, {1, 2, 2 * half});
    box("West", {-half, 1, 0}, {1, 2, 2 * half});
    for (int i = 0; i < count; ++i) {
      engine::GameObject& go = w.CreateObject("Ball");
      const float x = (static_cast<float>(i % side) - static_cast<float>(side) * 0.5f) * 1.5f;
      const float z = (static_cast<float>(i / side) - static_cast<float>(side) * 0.5f) * 1.5f;
      go.transform().SetPosition({x, 0.5f, z});
      go.AddComponent<engine::SphereCollider>().radius = 0.5f;
      auto& rb = go.AddComponent<engine::Rigidbody>();
      rb.drag = 0.5f;
      balls.push_back(&rb);
      homes.push_back({x, 0, z});
    }
    for (int i = 0; i < 50; ++i) Step();  // past the first contacts
  }

  void Step() {
    const float angle = static_cast<float>(step++) * 0.05f;
    const engine::Vec3 offset(std::cos(angle) * 2, 0, std::sin(angle) * 2);
    for (std::size_t i = 0; i < balls.size(); ++i) {
      engine::Rigidbody* rb = balls[i];
      engine::Vec3 d = homes[i] + offset - rb->transform().position();
      d.y = 0;
      const float len = glm::length(d);
      if (len > 0.01f) rb->AddForce(d / len * 8.0f);
    }
    physics->FixedStep(0.02f);
  }
};

void BM_PhysicsStepRollingSpheres(benchmark::State& state) {
  Arena arena(static_cast<int>(state.range(0)));
  for (auto _ : state) arena.Step();  // the pushes cost a few percent
  // Time is microseconds per fixed step; the BigO line below says how it grows with bodies.
  int awake = 0;
  for (auto* rb : arena.balls) awake += !rb->IsSleeping();
  state.counters["bodies"] = static_cast<double>(state.range(0));
  state.counters["awake"] = awake;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PhysicsStepRollingSpheres)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// Ray casts across a level of 100 rolling spheres: down to the ground, and sideways through
// the crowd to a wall.
void BM_PhysicsRaycast(benchmark::State& state) {
  Arena arena(100);
  engine::RaycastHit hit;
  int hits = 0, i = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(i++) * 0.37f;
    const engine::Vec3 origin(std::cos(a) * 3, 0.5f, std::sin(a) * 3);
    const engine::Vec3 dir = i % 2 ? engine::Vec3(0, -1, 0) : engine::Vec3(std::cos(a * 3), 0, std::sin(a * 3));
    hits += engine::Physics::Raycast(origin, dir, hit, 100);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
