/*
 * Times how long the scene and the waypoint have both stayed the same, and past the limit words
 * one line about what holds the ball. Check keeps the pair and the moment it last changed between
 * calls, so it belongs after every frame of one run. The helpers above it are reached only once
 * the limit has passed: Reason picks between the wait the ball is held by and whatever stands on
 * the straight line to its waypoint.
 */
#include "app/AutopilotWatchdog.h"

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/elements/Door.h"
#include "game/level/DemoPath.h"
#include "game/level/PlayerController.h"

namespace app {

namespace {

std::string Point(const engine::Vec3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

// "Panel" alone says little: the object with its parent's name, "Gate/Panel".
std::string Named(const engine::Transform& t) {
  const std::string& name = t.gameObject().name();
  return t.parent() ? t.parent()->gameObject().name() + "/" + name : name;
}

// The axis on which `at` is furthest from `wants`, as "y 1.00, wants 3.20".
std::string FurthestAxis(const engine::Vec3& at, const engine::Vec3& wants) {
  const engine::Vec3 off = glm::abs(at - wants);
  // Ties go to y, then to x, so two equal points report y. With at (0, 1, 0) and wants (0, 3.2, 0)
  // the gaps are 0, 2.2 and 0, which picks index 1.
  const int axis = off.y >= off.x && off.y >= off.z ? 1 : (off.x >= off.z ? 0 : 2);
  return fmt::format("{} {:.2f}, wants {:.2f}", "xyz"[axis], at[axis], wants[axis]);
}

// The door whose panel this is, if any.
const Prefabs::Elements::Door::Door* DoorOf(const engine::Transform& panel) {
  // The Door may sit on the panel itself or on an ancestor. Being below a door is not enough: its
  // DoorTransform must be this very object, so a fixed part of the same door is reported as a
  // plain obstacle.
  for (const engine::Transform* t = &panel; t; t = t->parent())
    if (const auto* door = t->gameObject().GetComponent<Prefabs::Elements::Door::Door>())
      if (door->DoorTransform.Get() == &panel) return door;
  return nullptr;
}

std::string Waiting(const Player::DemoWait& wait) {
  if (!wait.Until) return fmt::format("a wait of {} s", wait.Seconds);
  const engine::Transform& until = *wait.Until;
  return fmt::format("{} \"{}\" {} (at {}, wants {} within {})", wait.Ride ? "rides" : "waits for", Named(until),
                     FurthestAxis(until.position(), wait.Reaches), Point(until.position()), Point(wait.Reaches),
                     wait.Within);
}

// The first solid thing between the ball and the point it heads for, if any.
std::string InTheWay(engine::Engine& engine, const engine::Vec3& ball, const engine::Vec3& target) {
  std::uint32_t mask = engine::Physics::DefaultRaycastLayers;
  // The line starts at the ball's own position, so the ball's layer is left out. A negative index
  // must not reach the shift, which would be undefined.
  if (const int player = engine.project().LayerIndex("Player"); player >= 0) mask &= ~(1u << player);
  engine::RaycastHit hit;
  if (!engine::Physics::Linecast(ball, target, mask, hit, engine::QueryTriggerInteraction::Ignore) || !hit.transform())
    return {};
  const engine::Transform& blocker = *hit.transform();
  // A panel is compared with OpenPos in its parent's space, while waits are compared in world
  // space.
  if (const auto* door = DoorOf(blocker))
    return fmt::format("the door \"{}\" is in the way: \"{}\" {}; ", door->gameObject().name(), Named(blocker),
                       FurthestAxis(blocker.localPosition(), door->OpenPos));
  return fmt::format("\"{}\" is in the way at {}; ", Named(blocker), Point(hit.point));
}

// What the ball waits for, or where it stands and what stops it.
std::string Reason(const Autopilot& autopilot, engine::Engine& engine, std::size_t waypoint) {
  const auto& player = Player::PlayerController::Instance;
  const engine::Vec3 ball = player ? player->transform().position() : engine::Vec3(0);
  // A wait comes first: a held ball is not heading for the waypoint, so an obstacle would explain
  // nothing.
  if (const Player::DemoWait* wait = autopilot.wait()) return Waiting(*wait);
  const Player::DemoPath* path = autopilot.path();
  const engine::Vec3 target = path && waypoint < path->Waypoints.size() ? path->Waypoints[waypoint] : ball;
  return fmt::format("{}the ball is at {}, {:.2f} m from {}", player ? InTheWay(engine, ball, target) : std::string(),
                     Point(ball), glm::distance(ball, target), Point(target));
}

}  // namespace

std::string AutopilotWatchdog::Check(const Autopilot& autopilot, engine::Engine& engine) {
  const double now = engine::Time::unscaledTime();
  const std::string& scene = engine.scenes().activeScene().path;
  const std::optional<std::size_t> waypoint = autopilot.waypoint();
  // Losing the ball or falling back to an earlier waypoint also counts as a change. A pair first
  // seen at 10 s is reported from 130 s on.
  if (scene != scene_ || waypoint != waypoint_) {
    scene_ = scene;
    waypoint_ = waypoint;
    since_ = now;
    return {};
  }
  if (now - since_ < kHeldSeconds) return {};
  const std::string where = scene.empty() ? std::string("the first scene") : scene;
  if (!waypoint)
    return fmt::format("--autopilot: {}: held for {:.0f} s with no ball to steer", where, kHeldSeconds);
  return fmt::format("--autopilot: {}: held at waypoint {} for {:.0f} s: {}", where, *waypoint, kHeldSeconds,
                     Reason(autopilot, engine, *waypoint));
}

}  // namespace app
