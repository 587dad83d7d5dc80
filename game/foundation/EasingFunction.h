/*
 * Declares easing curves grouped by family, with a table to pick one by EaseType when the choice
 * comes from data. Each curve takes a progress n from 0 to 1 and returns the eased progress, which
 * starts at 0 and ends at 1 to within rounding.
 */
#pragma once
// The easing curves that shape every animated change, in 32-bit floats.

#include <map>

#include "game/foundation/EaseType.h"

namespace Math {

class EasingFunction {
 public:
  using Curve = float (*)(float);

  // One curve per type except Custom; looking Custom up throws std::out_of_range.
  static const std::map<EaseType, Curve>& FunctionMap();

  static float Linear(float n);

  struct Quadratic { static float In(float n); static float Out(float n); static float InOut(float n); };
  struct Cubic { static float In(float n); static float Out(float n); static float InOut(float n); };
  struct Quartic { static float In(float n); static float Out(float n); static float InOut(float n); };
  struct Quintic { static float In(float n); static float Out(float n); static float InOut(float n); };
  struct Sinusoidal { static float In(float n); static float Out(float n); static float InOut(float n); };
  struct Exponential { static float In(float n); static float Out(float n); static float InOut(float n); };
  struct Circular { static float In(float n); static float Out(float n); static float InOut(float n); };
  // Leaves the range 0 to 1 on the way: In(0.8) is -0.25 and Out(0.2) is 1.25.
  struct Elastic { static float In(float n); static float Out(float n); static float InOut(float n); };
  // Also leaves the range, by about 0.1: In below 0, Out above 1, InOut both.
  struct Back { static float In(float n); static float Out(float n); static float InOut(float n); };
  struct Bounce { static float In(float n); static float Out(float n); static float InOut(float n); };
};

}  // namespace Math
