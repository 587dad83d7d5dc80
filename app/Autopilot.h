#pragma once
// --autopilot: rolls the ball along the level's demo path with the axes a player uses. Each
// frame, before the behaviours read input, it steers the ball's velocity towards the next
// waypoint at the path's speed, in the camera rig's frame, and moves on to the next waypoint
// once the ball is within the path's radius of it. At a waypoint with a wait it holds the ball
// on the spot (or on the spot carried by what it rides) until the wait is over, braking on
// the way in so as not to overshoot it, and it slows for the turns of the route. With the
// newcomer style the route's wanted velocity goes to a newcomer's keys (see Newcomer) instead
// of the axes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/Newcomer.h"

#include "engine/core/Math.h"

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
}

namespace Player {
class DemoPath;
struct DemoWait;
class PlayerController;
}  // namespace Player

namespace app {

class Autopilot : public engine::EngineModule {
 public:
  struct Style {
    bool newcomer;  // keys, as a first-time player presses them (see Newcomer)
    std::uint64_t seed;
  };

  explicit Autopilot(engine::Engine& engine, Style style = {false, 0});

  void BeginFrame() override;
  // The level that runs has no demo path to follow (its scene path), or empty.
  const std::string& levelWithoutPath() const { return levelWithoutPath_; }
  // The waypoint the ball is steered to (none while no ball is steered), its wait when held
  // there, and the path.
  std::optional<std::size_t> waypoint() const { return steering_ ? std::optional(next_) : std::nullopt; }
  const Player::DemoWait* wait() const;
  const Player::DemoPath* path() const { return path_.Get(); }

 private:
  void Release();
  // Hands the wanted change of velocity to the axes, or to the newcomer's keys.
  void Steer(const engine::Vec3& change);
  // Moves on past every waypoint the ball has reached whose wait, if any, is over.
  void Advance(const engine::Vec3& position);
  // The velocity towards the next waypoint, braking for one with a wait.
  engine::Vec3 Approach(const engine::Vec3& position) const;
  void BeginWait(const Player::DemoWait& wait);
  // Whether a teleporter stands at a waypoint: the ball goes through at speed.
  bool OnTeleporter(const engine::Vec3& point) const;
  bool WaitOver(const Player::DemoWait& wait) const;
  // The velocity that holds the ball at the waited-for point, carried along when riding.
  engine::Vec3 Hold(const Player::DemoWait& wait, const engine::Vec3& position);
  // The same for another position, with the held point of the latest Hold.
  engine::Vec3 HoldVelocity(const engine::Vec3& position) const;
  // The newcomer's keys, from the route ahead of the ball.
  void SteerAsNewcomer(const Player::DemoWait* wait);

  engine::Engine& engine_;
  std::optional<Newcomer> newcomer_;
  engine::Ref<Player::PlayerController> player_;
  engine::Ref<Player::DemoPath> path_;
  std::size_t next_ = 0;
  std::optional<engine::Vec3> lastPosition_;  // the ball's, at the latest Advance
  bool steering_ = false;
  std::string levelWithoutPath_;
  bool waiting_ = false;
  double waitStart_ = 0;
  engine::Vec3 rideOffset_{0, 0, 0};  // from the ridden object to the held point
  engine::Vec3 rideLast_{0, 0, 0};    // the ridden object's position last frame
  engine::Vec3 holdPoint_{0, 0, 0}, holdCarried_{0, 0, 0};
};

}  // namespace app
