#include "app/AutopilotWatchdog.h"

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/level/DemoPath.h"
#include "game/level/PlayerController.h"

namespace app {

namespace {

std::string Point(const engine::Vec3& p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

// What the ball waits for, or where it stands.
std::string Reason(const Autopilot& autopilot, std::size_t waypoint) {
  const auto& player = Player::PlayerController::Instance;
  const engine::Vec3 ball = player ? player->transform().position() : engine::Vec3(0);
  if (const Player::DemoWait* wait = autopilot.wait()) {
    if (wait->Until)
      return fmt::format("\"{}\" at {}, wants {} within {}", wait->Until->gameObject().name(), Point(wait->Until->position()),
                         Point(wait->Reaches), wait->Within);
    return fmt::format("a wait of {} s", wait->Seconds);
  }
  const Player::DemoPath* path = autopilot.path();
  const engine::Vec3 target = path && waypoint < path->Waypoints.size() ? path->Waypoints[waypoint] : ball;
  return fmt::format("the ball is at {}, {:.2f} m from {}", Point(ball), glm::distance(ball, target), Point(target));
}

}  // namespace

std::string AutopilotWatchdog::Check(const Autopilot& autopilot, engine::Engine& engine) {
  const double now = engine::Time::unscaledTime();
  const std::string& scene = engine.scenes().activeScene().path;
  const std::optional<std::size_t> waypoint = autopilot.waypoint();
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
                     Reason(autopilot, *waypoint));
}

}  // namespace app
