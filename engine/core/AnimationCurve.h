#pragma once
// A curve through keyframes, each with a time, a value and the slopes on either side,
// evaluated by cubic Hermite interpolation; before the first key and after the last it holds
// the end values. Scene files write {"keys": [{"time": 0, "value": 1, "inTangent": 0,
// "outTangent": 0}, ...]}.

#include <vector>

#include "engine/core/Codec.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  static void Describe(RecordFields<Keyframe>& f) {
    f.Field("time", &Keyframe::time);
    f.Field("value", &Keyframe::value);
    f.Field("inTangent", &Keyframe::inTangent);
    f.Field("outTangent", &Keyframe::outTangent);
  }
};

class AnimationCurve {
 public:
  // Keys in any order; they are kept sorted by time.
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keyframes);

  // An empty curve reads 0.
  float Evaluate(float time) const;

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  // Flat at both ends: a smooth step from one value to the other.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  static void Describe(RecordFields<AnimationCurve>& f) { f.Field("keys", &AnimationCurve::keys); }
};

}  // namespace engine
