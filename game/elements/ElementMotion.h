#pragma once
// What the moving elements share: the tween step of a move at a speed, and the eased fraction
// of a leg, clamped so that overshooting curves never leave the segment.

#include <algorithm>
#include <limits>

#include "game/foundation/EaseType.h"
#include "game/foundation/EasingFunction.h"

namespace Elements {

// The step that makes a tween last distance / speed seconds. A zero-length move gets the
// largest finite step, so it ends at the tween's next step that has any time in it (an
// infinite step would turn a paused time scale into NaN).
inline float StepFor(float distance, float speed) {
  return distance > 0 ? speed / distance : std::numeric_limits<float>::max();
}

// The same for a timer of `seconds`.
inline float StepForDuration(float seconds) { return StepFor(seconds, 1.0f); }

inline float EasedFraction(Math::EaseType type, float t) {
  return std::clamp(Math::EasingFunction::FunctionMap().at(type)(t), 0.0f, 1.0f);
}

}  // namespace Elements
