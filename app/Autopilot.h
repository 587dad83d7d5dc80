#pragma once
// --autopilot: rolls the ball along the level's demo path with the axes a player uses. Each
// frame, before the behaviours read input, it steers the ball's velocity towards the next
// waypoint at the path's speed, in the camera rig's frame, and moves on to the next waypoint
// once the ball is within the path's radius of it.

#include <cstddef>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
}

namespace Player {
class DemoPath;
class PlayerController;
}  // namespace Player

namespace app {

class Autopilot : public engine::EngineModule {
 public:
  explicit Autopilot(engine::Engine& engine) : engine_(engine) {}

  void BeginFrame() override;
  // The level that runs has no demo path to follow (its scene path), or empty.
  const std::string& levelWithoutPath() const { return levelWithoutPath_; }

 private:
  void Release();

  engine::Engine& engine_;
  engine::Ref<Player::PlayerController> player_;
  engine::Ref<Player::DemoPath> path_;
  std::size_t next_ = 0;
  bool steering_ = false;
  std::string levelWithoutPath_;
};

}  // namespace app
