#pragma once
// What the executable follows of the game: it starts the level asked for once the menu's
// singletons are up, keeps the outcome of the latest level attempt and adds it to the report.

#include <optional>

#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
}

namespace Player {
class PlayerController;
}

namespace app {

enum class AttemptResult { None, Won, Lost };

class GameSession {
 public:
  explicit GameSession(std::optional<int> level) : level_(level) {}

  // After every frame.
  void AfterFrame(engine::Engine& engine);

  AttemptResult result() const { return result_; }
  // Unscaled seconds since the latest attempt was won or lost and its ball left the player's
  // hand; a won ball that still rolls and a scene change keep it at 0.
  double secondsSinceOutcome(engine::Engine& engine) const;

  // Level attempts started in the run: every new ball is one.
  int attempts() const { return attempts_; }

  // result, points, levelTime, window, the ball at exit and the attempts.
  void AddToReport(engine::OrderedJson& report) const;

 private:
  std::optional<int> level_;
  engine::Ref<Player::PlayerController> player_;
  AttemptResult result_ = AttemptResult::None;
  std::optional<double> levelTime_;
  double outcomeAt_ = 0;
  int attempts_ = 0;
};

}  // namespace app
