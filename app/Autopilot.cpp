#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/CameraController.h"
#include "game/level/DemoPath.h"
#include "game/level/PlayerController.h"

namespace app {

namespace {

engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0;
  return v;
}

engine::Vec3 FlatDirection(const engine::Vec3& v) {
  const engine::Vec3 f = Flat(v);
  const float length = glm::length(f);
  return length > 1e-5f ? f / length : engine::Vec3(0);
}

// Horizontal and Vertical for a wanted change of velocity, given the rig's flattened axes.
engine::Vec2 Steer(const engine::Vec3& velocityChange, const engine::Vec3& right, const engine::Vec3& forward) {
  const engine::Vec2 axes(glm::dot(velocityChange, right), glm::dot(velocityChange, forward));
  const float largest = std::max(std::abs(axes.x), std::abs(axes.y));
  // Full deflection keeps the ball's drag off while it steers; the force has one size anyway.
  return largest > 1e-4f ? axes / largest : engine::Vec2(0);
}

}  // namespace

void Autopilot::BeginFrame() {
  const auto& player = Player::PlayerController::Instance;
  const auto& rig = Camera::CameraController::Instance;
  if (!player || !rig || player->IsDead || player->HasWon) return Release();
  if (player.Get() != player_.Get()) {
    player_ = player;
    path_ = engine_.world().FindObjectOfType<Player::DemoPath>();
    next_ = 0;
    if (!path_ || path_->Waypoints.empty()) levelWithoutPath_ = engine_.scenes().activeScene().path;
  }
  if (!path_ || path_->Waypoints.empty()) return Release();

  const engine::Vec3 position = player->transform().position();
  const auto& points = path_->Waypoints;
  while (next_ + 1 < points.size() && glm::length(Flat(points[next_] - position)) < path_->Radius) ++next_;

  const engine::Vec3 wanted = FlatDirection(points[next_] - position) * path_->Speed;
  const engine::Vec3 change = wanted - Flat(player->body().velocity());
  const engine::Vec2 axes = Steer(change, FlatDirection(rig->transform().right()), FlatDirection(rig->transform().forward()));
  engine::Input::SetVirtualAxis("Horizontal", axes.x);
  engine::Input::SetVirtualAxis("Vertical", axes.y);
  steering_ = true;
}

void Autopilot::Release() {
  if (!steering_) return;
  engine::Input::ClearVirtualAxis("Horizontal");
  engine::Input::ClearVirtualAxis("Vertical");
  steering_ = false;
}

}  // namespace app
