#pragma once
// The ghost of the level's best run: a see-through ball in the best run's skin that rolls
// where the best run's ball was at the same moment of the attempt's clock. It has no collider
// and casts no shadow, so it never touches the simulation. The "Ghost" preference (default 1)
// hides it. The best run's header is kept for the attempt too, for the win window's difference.

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/replay/ReplayData.h"

namespace engine {
class Transform;
}

namespace Replays {

class GhostBall : public engine::Behaviour {
 public:
  static inline engine::Ref<GhostBall> Instance;
  // How see-through it is, and how long it takes to fade once the best run has ended.
  static constexpr float kOpacity = 0.45f;
  static constexpr float kFadeSeconds = 1.0f;

  std::vector<GhostSample> Samples;
  double StartTime = 0;  // the scaled clock when the attempt began

  void LateUpdate() override;
  // Seconds of the attempt's clock the ghost stands at.
  float AttemptTime() const;
};

// The preference that shows the ghost.
inline constexpr const char* kGhostPreference = "Ghost";
bool GhostShown();

// The level's best run as it was kept when this attempt began (before a win replaced it);
// empty when the level had none, or while a replay plays.
const std::optional<ReplayHeader>& BestAtStart();

// Spawns the ghost beside each new ball (the game manager's ball-spawned moment), for this run.
void ConnectGhost();
// Forgets the attempt's best, for a new run.
void ResetGhost();

}  // namespace Replays
