#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Rigidbody.h"
#include "game/elements/Teleporter.h"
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
engine::Vec2 AxesFor(const engine::Vec3& velocityChange, const engine::Vec3& right, const engine::Vec3& forward) {
  const engine::Vec2 axes(glm::dot(velocityChange, right), glm::dot(velocityChange, forward));
  const float largest = std::max(std::abs(axes.x), std::abs(axes.y));
  // Full deflection keeps the ball's drag off while it steers; the force has one size anyway.
  return largest > 1e-4f ? axes / largest : engine::Vec2(0);
}

// How fast a held ball is pulled back to its point: metres per second per metre off it.
constexpr float kHoldGain = 3.0f;
// A move of the ball between two frames longer than this is a teleport, in metres.
constexpr float kTeleportJump = 3.0f;
// The deceleration the ball plans for when it rolls up to a point where it will wait (well
// inside what its force gives), in metres per second squared.
constexpr float kBraking = 3.0f;

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, Style style) : engine_(engine) {
  if (style.newcomer) newcomer_.emplace(style.seed);
}

void Autopilot::BeginFrame() {
  const auto& player = Player::PlayerController::Instance;
  const auto& rig = Camera::CameraController::Instance;
  if (!player || !rig || player->outcomeStopsSteering()) return Release();
  if (player.Get() != player_.Get()) {
    player_ = player;
    path_ = engine_.world().FindObjectOfType<Player::DemoPath>();
    next_ = 0;
    lastPosition_.reset();
    if (!path_ || path_->Waypoints.empty()) levelWithoutPath_ = engine_.scenes().activeScene().path;
    waiting_ = false;
    if (newcomer_) Release();
  }
  if (!path_ || path_->Waypoints.empty()) return Release();

  const engine::Vec3 position = player->transform().position();
  Advance(position);
  const Player::DemoWait* wait = waiting_ ? path_->WaitAt(next_) : nullptr;
  if (newcomer_) return SteerAsNewcomer(wait);
  const engine::Vec3 wanted = wait ? Hold(*wait, position) : Approach(position);
  Steer(wanted - Flat(player->body().velocity()));
}

void Autopilot::SteerAsNewcomer(const Player::DemoWait* wait) {
  auto* input = engine_.FindModule<engine::InputModule>();
  if (!input) return;
  steering_ = true;
  auto& player = *Player::PlayerController::Instance;
  const auto& rig = Camera::CameraController::Instance->transform();
  // A rolling ball takes 5/7 of the push: the rest turns it.
  const float push = player.MoveForce / std::max(player.body().mass, 1e-3f) * 5.0f / 7.0f;
  const Newcomer::Ball ball{player.transform().position(), Flat(player.body().velocity()), push};
  // The held point moves on with what it rides every frame, whether or not a decision is due.
  if (wait) Hold(*wait, ball.position);
  const Newcomer::Route route = [&](const engine::Vec3& at) { return wait ? HoldVelocity(at) : Approach(at); };
  newcomer_->Frame(*input, engine::Time::unscaledTime(), ball, route, FlatDirection(rig.right()),
                   FlatDirection(rig.forward()));
}

void Autopilot::Steer(const engine::Vec3& change) {
  const auto& rig = Camera::CameraController::Instance->transform();
  const engine::Vec3 right = FlatDirection(rig.right()), forward = FlatDirection(rig.forward());
  steering_ = true;
  const engine::Vec2 axes = AxesFor(change, right, forward);
  engine::Input::SetVirtualAxis("Horizontal", axes.x);
  engine::Input::SetVirtualAxis("Vertical", axes.y);
}

void Autopilot::Advance(const engine::Vec3& position) {
  const auto& points = path_->Waypoints;
  // A pad may send the ball on before it came within the radius of the pad's point (a newcomer
  // off its aim): a teleport while the ball heads for a pad counts as having reached it.
  bool teleported = lastPosition_ && glm::length(position - *lastPosition_) > kTeleportJump;
  lastPosition_ = position;
  while (next_ + 1 < points.size()) {
    const bool passedPad = teleported && OnTeleporter(points[next_]);
    teleported = false;
    // A held ball may be carried off its point: the wait alone decides.
    if (!waiting_ && !passedPad && glm::length(Flat(points[next_] - position)) >= path_->Radius) return;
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
  const float distance = glm::length(toPoint);
  if (path_->WaitAt(next_)) {
    // Slow enough to stop at a point where the ball is to wait.
    speed = std::min(speed, std::sqrt(2 * kBraking * distance));
  } else if (next_ + 1 < path_->Waypoints.size() && !OnTeleporter(path_->Waypoints[next_])) {
    // Slow enough to take the turn there: full speed straight on, a third of it for a right
    // angle, braking from a little before the turn begins. A teleporter's pad is no turn: the
    // next point lies beyond it.
    const engine::Vec3 onward = path_->Waypoints[next_ + 1] - path_->Waypoints[next_];
    const float turn = glm::dot(FlatDirection(toPoint), FlatDirection(onward));
    const float cornering = path_->Speed * std::clamp(0.33f + 0.67f * turn, 0.33f, 1.0f);
    speed = std::min(speed, std::sqrt(cornering * cornering + 2 * kBraking * std::max(0.0f, distance - path_->Radius)));
  }
  return FlatDirection(toPoint) * speed;
}

bool Autopilot::OnTeleporter(const engine::Vec3& point) const {
  bool on = false;
  engine_.world().ForEachObjectOfType<Elements::Teleporter::Teleporter>([&](Elements::Teleporter::Teleporter& t) {
    on = on || glm::length(Flat(t.transform().position() - point)) < 2 * path_->Radius;
  });
  return on;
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
  holdPoint_ = point;
  holdCarried_ = carried;
  return HoldVelocity(position);
}

engine::Vec3 Autopilot::HoldVelocity(const engine::Vec3& position) const {
  engine::Vec3 pull = Flat(holdPoint_ - position) * kHoldGain;
  if (glm::length(pull) > path_->Speed) pull = glm::normalize(pull) * path_->Speed;
  return holdCarried_ + pull;
}

const Player::DemoWait* Autopilot::wait() const { return steering_ && waiting_ && path_ ? path_->WaitAt(next_) : nullptr; }

void Autopilot::Release() {
  if (!steering_) return;
  if (newcomer_) {
    if (auto* input = engine_.FindModule<engine::InputModule>()) newcomer_->Release(*input);
    steering_ = false;
    return;
  }
  engine::Input::ClearVirtualAxis("Horizontal");
  engine::Input::ClearVirtualAxis("Vertical");
  steering_ = false;
}

}  // namespace app
