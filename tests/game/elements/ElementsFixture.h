/*
 * Gives each test a full engine and the helpers to fill its world and step it. SetUp goes through
 * Start, which a derived fixture can call with its own assets or options; the helpers then add
 * objects to that engine's world, with Object as the base of the others. The references they
 * return, and `rig`, must not be used once TearDown or another Start has destroyed the engine.
 */
#pragma once
// Level elements on the real engine: Bullet physics, the null renderer's materials and the
// loopback audio device, stepped at 50 frames per second.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderModule.h"
#include "game/GameTypes.h"
#include "game/elements/ElementTypes.h"
#include "game/foundation/SoundController.h"
#include "game/level/CameraController.h"
#include "game/level/PlayerController.h"

namespace elementstest {

// Also used as bit positions in masks, such as 1u << 11 for the ground. They have to match the
// layer numbers in the project settings of the assets in use.
inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnemyLayer = 9;
inline constexpr int kTriggerLayer = 10;
inline constexpr int kGroundLayer = 11;

class ElementsTest : public ::testing::Test {
 protected:
  // Both the fixed step and the default frame time, so a frame advances physics by one step.
  static constexpr float kStep = 0.02f;

  void SetUp() override { Start(std::string(FERROLUNE_TEST_FIXTURES) + "/game/assets"); }
  void TearDown() override { engine.reset(); }

  void Start(const std::string& assets) {
    engine::EngineOptions o;
    o.assets = assets;
    // A fixed seed, so that random picks repeat from run to run.
    o.seed = 11;
    Start(o);
  }
  // An engine with these options, stepped at kStep.
  void Start(engine::EngineOptions o) {
    // The old engine goes before the new one is made, so two never exist together; engine::Time,
    // for one, is reached through static calls.
    engine.reset();
    // Overrides whatever step the caller's options carried.
    o.fixedDeltaTime = kStep;
    engine = std::make_unique<engine::Engine>(o);
    engine::CreateRenderer(*engine, nullptr);
    engine::AudioOptions a;
    a.useDevice = false;
    engine::CreateAudio(*engine, a);
    engine->AddModule<engine::PhysicsModule>(*engine);
    Game::RegisterGameTypes(*engine);
    // "Trigger" stands for the whole set: the element types are registered here only if
    // RegisterGameTypes has not already done so.
    if (!engine->registry().Find("Trigger")) Game::RegisterElementTypes(engine->registry());
  }

  void Frame(float dt = kStep) { engine->RunFrame(dt); }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 0.3 s gives 15 frames.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) Frame();
  }

  engine::GameObject& Object(const std::string& name, engine::Vec3 position = {0, 0, 0}, int layer = 0) {
    auto& go = engine->world().CreateObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    return go;
  }
  // A body without gravity, so that it stays where a test puts it.
  engine::GameObject& FloatingSphere(const std::string& name, engine::Vec3 position, int layer, float radius = 0.5f) {
    auto& go = Object(name, position, layer);
    go.AddComponent<engine::SphereCollider>().radius = radius;
    go.AddComponent<engine::Rigidbody>().useGravity = false;
    return go;
  }
  engine::GameObject& StaticBox(const std::string& name, engine::Vec3 position, engine::Vec3 size, int layer = 0,
                                bool trigger = false) {
    auto& go = Object(name, position, layer);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return go;
  }
  // The player ball with its controller, and the camera rig its start needs.
  Player::PlayerController& Ball(engine::Vec3 position, bool gravity = false) {
    auto& go = FloatingSphere("Ball", position, kPlayerLayer);
    go.GetComponent<engine::Rigidbody>()->useGravity = gravity;
    go.AddComponent<Audio::SoundController>();
    auto& ball = go.AddComponent<Player::PlayerController>();
    ball.GroundLayerMask = 1u << kGroundLayer;
    rig = &Object("Rig", position + engine::Vec3(0, 2.5f, -3));
    rig->AddComponent<Camera::CameraController>().Target = go.transform();
    return ball;
  }

  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    // 4410 mono samples at 44100 per second last 0.1 s. Each call makes a new clip, so tests can
    // tell clips apart by pointer.
    return std::make_shared<engine::AudioClip>(name, 1, 44100, std::vector<std::int16_t>(4410, 1000));
  }

  std::unique_ptr<engine::Engine> engine;
  engine::GameObject* rig = nullptr;
};

}  // namespace elementstest
