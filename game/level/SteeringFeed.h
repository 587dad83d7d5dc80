#pragma once
// Where the ball's steering passes on its way in: each time the ball reads the player's live
// steering, the feed set here sees it and says what the ball steers with. A recorder keeps the
// value and passes it on; a playback puts the recorded one in its place. No feed: live steering.

#include "engine/core/Math.h"

namespace Player {

class SteeringFeed {
 public:
  virtual ~SteeringFeed() = default;
  virtual engine::Vec2 Steer(engine::Vec2 live) = 0;
  // The share of the ball's force that steering gets (the player's sensitivity).
  virtual float Push(float live) { return live; }

  // The feed of this run, not owned; set and cleared by its owner.
  static inline SteeringFeed* Current = nullptr;
};

}  // namespace Player
