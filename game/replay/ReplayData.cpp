/*
 * Ranks two runs and computes a ghost's pose at a given time, without keeping any state.
 */
#include "game/replay/ReplayData.h"

#include <algorithm>

namespace Replays {

bool Beats(const ReplayHeader& a, const ReplayHeader& b) {
  const bool aWon = a.result == ReplayResult::Won, bWon = b.result == ReplayResult::Won;
  if (aWon != bWon) return aWon;
  if (a.points != b.points) return a.points > b.points;
  // Level time counts only between two wins; runs equal in all of this give false both ways round.
  return aWon && a.levelTime < b.levelTime;
}

// The samples must be in ascending time, as the search is binary.
bool GhostPoseAt(const std::vector<GhostSample>& ghost, float time, engine::Vec3& position, engine::Quat& rotation) {
  if (ghost.empty()) return false;
  // The first sample later than `time`; the pose lies between it and the one before.
  const auto later = std::upper_bound(ghost.begin(), ghost.end(), time,
                                      [](float t, const GhostSample& s) { return t < s.time; });
  // Before the first sample the first pose holds; at or past the last one, the last.
  if (later == ghost.begin() || later == ghost.end()) {
    const GhostSample& s = later == ghost.begin() ? ghost.front() : ghost.back();
    position = s.position;
    rotation = s.rotation;
    return true;
  }
  const GhostSample& a = *(later - 1);
  const GhostSample& b = *later;
  const float span = b.time - a.time;
  // Samples at 2.0 and 2.5 with time 2.1 give t = 0.1 / 0.5 = 0.2, a fifth of the way from a to b.
  const float t = span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
  position = a.position + (b.position - a.position) * t;
  rotation = glm::slerp(a.rotation, b.rotation, t);
  return true;
}

}  // namespace Replays
