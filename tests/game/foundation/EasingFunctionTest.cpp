/*
 * Checks the easing curves against known values, looking them up by EaseType in FunctionMap or
 * calling them directly. The end points and the midpoint catch gross errors, and the table at the
 * end samples each curve at two points in between.
 */
#include <gtest/gtest.h>

#include "game/foundation/EasingFunction.h"

using Math::EaseType;
using Math::EasingFunction;

TEST(EasingFunctionTest, EveryCurveRunsFromZeroToOne) {
  const auto& map = EasingFunction::FunctionMap();
  // With 31 entries and each key from 0 to 30 found below, the map holds exactly these curves;
  // Custom has no entry, so at() throws for it.
  EXPECT_EQ(map.size(), 31u);
  for (int i = 0; i <= 30; ++i) {
    const auto curve = map.at(static_cast<EaseType>(i));
    EXPECT_NEAR(curve(0.0f), 0.0f, 1e-6f) << "curve " << i;
    EXPECT_NEAR(curve(1.0f), 1.0f, 1e-6f) << "curve " << i;
  }
  // The plain formula 2^(10(n - 1)) gives 1/1024 at n = 0, which would make an animation start
  // with a small jump.
  EXPECT_EQ(EasingFunction::Exponential::In(0.0f), 0.0f);  // not 1/1024
  EXPECT_THROW(map.at(EaseType::Custom), std::out_of_range);
}

// The two halves of an in-out curve meet at 0.5, so a wrong scale or offset in the half used there
// shows as a miss.
TEST(EasingFunctionTest, InOutCurvesPassThroughTheMiddle) {
  for (EaseType t : {EaseType::QuadraticInOut, EaseType::CubicInOut, EaseType::QuarticInOut, EaseType::QuinticInOut,
                     EaseType::SinusoidalInOut, EaseType::ExponentialInOut, EaseType::CircularInOut,
                     EaseType::ElasticInOut, EaseType::BackInOut, EaseType::BounceInOut})
    EXPECT_NEAR(EasingFunction::FunctionMap().at(t)(0.5f), 0.5f, 1e-6f) << static_cast<int>(t);
}

TEST(EasingFunctionTest, BounceLandsOnTheEndValueAtEachBreakpoint) {
  // These are 1/2.75, 2/2.75 and 2.5/2.75, where one parabola hands over to the next. Both reach 1
  // there, so it does not matter to which side the input rounds.
  for (float n : {0.36363637f, 0.72727275f, 0.90909094f}) EXPECT_NEAR(EasingFunction::Bounce::Out(n), 1.0f, 1e-5f) << n;
}

TEST(EasingFunctionTest, KnownValuesAndOvershoot) {
  // 1 - 2^-5 has an exact float value, so the comparison needs no tolerance.
  EXPECT_EQ(EasingFunction::Exponential::Out(0.5f), 0.96875f);
  EXPECT_FLOAT_EQ(EasingFunction::Quadratic::In(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EasingFunction::Cubic::Out(0.5f), 0.875f);
  float lowest = 1;
  // Back::In dips below 0 before it rises; the scan in steps of 0.01 finds the low point of about
  // -0.1 near n = 0.42.
  for (int i = 0; i <= 100; ++i) lowest = std::min(lowest, EasingFunction::Back::In(static_cast<float>(i) / 100));
  EXPECT_NEAR(lowest, -0.1f, 0.005f);
  EXPECT_GT(EasingFunction::Back::Out(0.6f), 1.0f);
}

// Values inside the range, worked out from the curves' formulas in double precision: a curve
// that swaps a sign or a constant still meets 0, 0.5 and 1 but not these.
TEST(EasingFunctionTest, EveryCurveInsideTheRange) {
  struct Case {
    EaseType type;
    // n is below 0.5 in each row and the second sample is at 0.8, so an in-out curve is tested in
    // both halves: QuadraticInOut gives 2 * 0.3^2 = 0.18 and 1 - 2 * 0.2^2 = 0.92.
    float n, atN, atPoint8;
  };
  // ElasticIn and ElasticOut are sampled at 0.25, where the results are the short fractions 1/256
  // and 9/8. Values below 0 or above 1 in the elastic and back rows are intended overshoot.
  const Case cases[] = {
      {EaseType::Linear, 0.3f, 0.3f, 0.8f},
      {EaseType::QuadraticIn, 0.3f, 0.09f, 0.64f},
      {EaseType::QuadraticOut, 0.3f, 0.51f, 0.96f},
      {EaseType::QuadraticInOut, 0.3f, 0.18f, 0.92f},
      {EaseType::CubicIn, 0.3f, 0.027f, 0.512f},
      {EaseType::CubicOut, 0.3f, 0.657f, 0.992f},
      {EaseType::CubicInOut, 0.3f, 0.108f, 0.968f},
      {EaseType::QuarticIn, 0.3f, 0.0081f, 0.4096f},
      {EaseType::QuarticOut, 0.3f, 0.7599f, 0.9984f},
      {EaseType::QuarticInOut, 0.3f, 0.0648f, 0.9872f},
      {EaseType::QuinticIn, 0.3f, 0.00243f, 0.32768f},
      {EaseType::QuinticOut, 0.3f, 0.83193f, 0.99968f},
      {EaseType::QuinticInOut, 0.3f, 0.03888f, 0.99488f},
      {EaseType::SinusoidalIn, 0.3f, 0.1089935f, 0.690983f},
      {EaseType::SinusoidalOut, 0.3f, 0.4539905f, 0.9510565f},
      {EaseType::SinusoidalInOut, 0.3f, 0.2061074f, 0.9045085f},
      {EaseType::ExponentialIn, 0.3f, 0.0078125f, 0.25f},
      {EaseType::ExponentialOut, 0.3f, 0.875f, 0.9960938f},
      {EaseType::ExponentialInOut, 0.3f, 0.03125f, 0.9921875f},
      {EaseType::CircularIn, 0.3f, 0.0460608f, 0.4f},
      {EaseType::CircularOut, 0.3f, 0.7141428f, 0.9797959f},
      {EaseType::CircularInOut, 0.3f, 0.1f, 0.9582576f},
      {EaseType::ElasticIn, 0.25f, 0.00390625f, -0.25f},
      {EaseType::ElasticOut, 0.25f, 1.125f, 0.9960938f},
      {EaseType::ElasticInOut, 0.3f, 0.03125f, 1.007812f},
      {EaseType::BackIn, 0.3f, -0.08019954f, 0.2941978f},
      {EaseType::BackOut, 0.3f, 0.9071323f, 1.046451f},
      {EaseType::BackInOut, 0.3f, -0.07883348f, 1.092556f},
      {EaseType::BounceIn, 0.3f, 0.069375f, 0.6975f},
      {EaseType::BounceOut, 0.3f, 0.680625f, 0.94f},
      {EaseType::BounceInOut, 0.3f, 0.045f, 0.88625f},
  };
  for (const Case& c : cases) {
    const auto curve = EasingFunction::FunctionMap().at(c.type);
    EXPECT_NEAR(curve(c.n), c.atN, 1e-5f) << static_cast<int>(c.type) << " at " << c.n;
    EXPECT_NEAR(curve(0.8f), c.atPoint8, 1e-5f) << static_cast<int>(c.type) << " at 0.8";
  }
}
