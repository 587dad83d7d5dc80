/*
 * Evaluates curves at their keys, between them and outside their range.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"

namespace {

using engine::AnimationCurve;

TEST(AnimationCurve, HitsItsKeysAndHoldsTheEnds) {
  // A press curve: 1, down to 0.8 at the middle, back to 1.
  const AnimationCurve press({{0, 1, 0, 0}, {0.5f, 0.8f, 0, 0}, {1, 1, 0, 0}});
  // Times -1 and 2 lie outside the keys and take the nearest end's value. At 0.25, halfway between
  // the first two keys, the result is (1 + 0.8) / 2 = 0.9.
  const struct {
    float t, value;
  } cases[] = {{-1, 1}, {0, 1}, {0.5f, 0.8f}, {1, 1}, {2, 1}, {0.25f, 0.9f}};
  for (const auto& c : cases) EXPECT_NEAR(press.Evaluate(c.t), c.value, 1e-6f) << c.t;
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
}

TEST(AnimationCurve, LinearAndEaseInOutShapes) {
  // The line rises 4 over 2, so its slope is 2: 0.5 gives 1 and 1.5 gives 3.
  const auto linear = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(linear.Evaluate(0.5f), 1, 1e-6f);
  EXPECT_NEAR(linear.Evaluate(1.5f), 3, 1e-6f);
  const auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // slow end
}

TEST(AnimationCurve, UnsortedKeysFromAFileStillEvaluate) {
  AnimationCurve curve;
  // Assigning the list directly bypasses the constructor, so evaluation itself has to cope with
  // the order.
  curve.keys = {{1, 10, 0, 0}, {0, 0, 0, 0}};
  EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-5f);
}

}  // namespace
