#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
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

// How fast a held ball is pulled back to its point: metres per second per metre off it.
constexpr float kHoldGain = 3.0f;
// The deceleration the ball plans for when it rolls up to a point where it will wait (well
// inside what its force gives), in metres per second squared.
constexpr float kBraking = 3.0f;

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
    waiting_ = false;
  }
  if (!path_ || path_->Waypoints.empty()) return Release();

  const engine::Vec3 position = player->transform().position();
  Advance(position);
  const Player::DemoWait* wait = waiting_ ? path_->WaitAt(next_) : nullptr;
  const engine::Vec3 wanted = wait ? Hold(*wait, position) : Approach(position);
  const engine::Vec3 change = wanted - Flat(player->body().velocity());
  const engine::Vec2 axes = Steer(change, FlatDirection(rig->transform().right()), FlatDirection(rig->transform().forward()));
  engine::Input::SetVirtualAxis("Horizontal", axes.x);
  engine::Input::SetVirtualAxis("Vertical", axes.y);
  steering_ = true;
}

void Autopilot::Advance(const engine::Vec3& position) {
  const auto& points = path_->Waypoints;
  while (next_ + 1 < points.size()) {
    // A held ball may be carried off its point: the wait alone decides.
    if (!waiting_ && glm::length(Flat(points[next_] - position)) >= path_->Radius) return;
    if (const Player::DemoWait* wait = path_->WaitAt(next_)) {
      if (!waiting_) BeginWait(*wait);
      if (!WaitOver(*wait)) return;
      waiting_ = false;
    }
    ++next_;
  }
}

engine::Vec3 Autopilot::Approach(const engine::Vec3& position) const {
  const engine::Vec3 toPoint = Flat(path_->Waypoints[next_] - position);
  float speed = path_->Speed;
  // Slow enough to stop at a point where the ball is to wait.
  if (path_->WaitAt(next_)) speed = std::min(speed, std::sqrt(2 * kBraking * glm::length(toPoint)));
  return FlatDirection(toPoint) * speed;
}

void Autopilot::BeginWait(const Player::DemoWait& wait) {
  waiting_ = true;
  waitStart_ = engine::Time::time();
  if (wait.Until) {
    rideLast_ = wait.Until->position();
    rideOffset_ = path_->Waypoints[next_] - rideLast_;
  }
}

bool Autopilot::WaitOver(const Player::DemoWait& wait) const {
  if (engine::Time::time() - waitStart_ < wait.Seconds) return false;
  return !wait.Until || glm::distance(wait.Until->position(), wait.Reaches) <= wait.Within;
}

engine::Vec3 Autopilot::Hold(const Player::DemoWait& wait, const engine::Vec3& position) {
  engine::Vec3 point = path_->Waypoints[next_];
  engine::Vec3 carried(0);
  if (wait.Ride && wait.Until) {
    const engine::Vec3 now = wait.Until->position();
    const float dt = engine::Time::deltaTime();
    if (dt > 0) carried = Flat(now - rideLast_) / dt;
    rideLast_ = now;
    point = now + rideOffset_;
  }
  engine::Vec3 pull = Flat(point - position) * kHoldGain;
  if (glm::length(pull) > path_->Speed) pull = glm::normalize(pull) * path_->Speed;
  return carried + pull;
}

const Player::DemoWait* Autopilot::wait() const { return steering_ && waiting_ && path_ ? path_->WaitAt(next_) : nullptr; }

void Autopilot::Release() {
  if (!steering_) return;
  engine::Input::ClearVirtualAxis("Horizontal");
  engine::Input::ClearVirtualAxis("Vertical");
  steering_ = false;
}

}  // namespace app
