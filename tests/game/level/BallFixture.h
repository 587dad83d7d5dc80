#pragma once
// A level in miniature: flat ground, the ball with its controller and the camera rig behind it,
// on real physics and input; touch joysticks on request.

#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/SoundController.h"
#include "game/level/CameraController.h"
#include "game/level/CameraShake.h"
#include "game/level/MobileTouch.h"
#include "game/level/PlayerController.h"

namespace gametest {

class BallTest : public GameTest {
 protected:
  static constexpr int kGround = 11;

  void SetUp() override {
    GameTest::SetUp();
    input = &engine->AddModule<engine::InputModule>();
    engine->AddModule<engine::PhysicsModule>(*engine);

    auto& ground = engine->world().CreateObject("Ground");
    ground.SetLayer(kGround);
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
    BeforeBall();

    auto& ballObject = engine->world().CreateObject("Ball");
    ballObject.SetLayer(8);
    ballObject.transform().SetPosition({0, 0.5f, 0});
    ballObject.AddComponent<engine::SphereCollider>();
    body = &ballObject.AddComponent<engine::Rigidbody>();
    ballObject.AddComponent<Audio::SoundController>();
    ball = &ballObject.AddComponent<Player::PlayerController>();
    ball->GroundLayerMask = 1u << kGround;

    auto& rigObject = engine->world().CreateObject("Rig");
    rigObject.transform().SetPosition({0, 2.5f, -3});
    rig = &rigObject.AddComponent<Camera::CameraController>();
    rig->Target = ballObject.transform();
    auto& shakeObject = engine->world().CreateObject("Shaker");
    shakeObject.transform().SetParent(&rigObject.transform(), false);
    shaker = &shakeObject.AddComponent<Camera::CameraShake>();
  }

  // What the level holds before the game manager spawns the ball (it starts in a later frame).
  virtual void BeforeBall() {}

  // A HUD with both joysticks; made before the first frame, the ball takes it when it starts.
  Player::MobileTouch& AddJoysticks() {
    auto& canvas = engine->world().CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    auto rect = [&](const char* name, engine::Transform& parent, engine::Vec2 size) -> engine::RectTransform& {
      auto& o = engine->world().CreateObject(name);
      o.transform().SetParent(&parent, false);
      auto& r = o.AddComponent<engine::RectTransform>();
      r.sizeDelta = size;
      o.AddComponent<engine::Image>();
      return r;
    };
    auto& holder = engine->world().CreateObject("Touch");
    holder.SetActive(false);
    holder.transform().SetParent(&canvas.transform(), false);
    auto& touch = holder.AddComponent<Player::MobileTouch>();
    auto& leftBg = rect("LeftBg", canvas.transform(), {200, 120});
    auto& rightBg = rect("RightBg", canvas.transform(), {120, 200});
    touch.Left.BgRect = leftBg;
    touch.Left.KnobRect = rect("LeftKnob", leftBg.transform(), {80, 60});
    touch.Right.BgRect = rightBg;
    touch.Right.KnobRect = rect("RightKnob", rightBg.transform(), {60, 80});
    holder.SetActive(true);
    return touch;
  }

  // Simulated seconds at 50 frames per second.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) Frame(0.02f);
  }

  engine::InputModule* input = nullptr;
  engine::Rigidbody* body = nullptr;
  Player::PlayerController* ball = nullptr;
  Camera::CameraController* rig = nullptr;
  Camera::CameraShake* shaker = nullptr;
};

}  // namespace gametest
