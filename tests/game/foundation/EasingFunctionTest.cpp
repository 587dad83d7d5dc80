#include <gtest/gtest.h>

#include "game/foundation/EasingFunction.h"

using Math::EaseType;
using Math::EasingFunction;

TEST(EasingFunctionTest, EveryCurveRunsFromZeroToOne) {
  const auto& map = EasingFunction::FunctionMap();
  EXPECT_EQ(map.size(), 31u);
  for (int i = 0; i <= 30; ++i) {
    const auto curve = map.at(static_cast<EaseType>(i));
    EXPECT_NEAR(curve(0.0f), 0.0f, 1e-6f) << "curve " << i;
    EXPECT_NEAR(curve(1.0f), 1.0f, 1e-6f) << "curve " << i;
  }
  EXPECT_EQ(EasingFunction::Exponential::In(0.0f), 0.0f);  // not 1/1024
  EXPECT_THROW(map.at(EaseType::Custom), std::out_of_range);
}

TEST(EasingFunctionTest, InOutCurvesPassThroughTheMiddle) {
  for (EaseType t : {EaseType::QuadraticInOut, EaseType::CubicInOut, EaseType::QuarticInOut, EaseType::QuinticInOut,
                     EaseType::SinusoidalInOut, EaseType::ExponentialInOut, EaseType::CircularInOut,
                     EaseType::ElasticInOut, EaseType::BackInOut, EaseType::BounceInOut})
    EXPECT_NEAR(EasingFunction::FunctionMap().at(t)(0.5f), 0.5f, 1e-6f) << static_cast<int>(t);
}

TEST(EasingFunctionTest, BounceLandsOnTheEndValueAtEachBreakpoint) {
  for (float n : {0.36363637f, 0.72727275f, 0.90909094f}) EXPECT_NEAR(EasingFunction::Bounce::Out(n), 1.0f, 1e-5f) << n;
}

TEST(EasingFunctionTest, KnownValuesAndOvershoot) {
  EXPECT_EQ(EasingFunction::Exponential::Out(0.5f), 0.96875f);
  EXPECT_FLOAT_EQ(EasingFunction::Quadratic::In(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(EasingFunction::Cubic::Out(0.5f), 0.875f);
  float lowest = 1;
  for (int i = 0; i <= 100; ++i) lowest = std::min(lowest, EasingFunction::Back::In(static_cast<float>(i) / 100));
  EXPECT_NEAR(lowest, -0.1f, 0.005f);
  EXPECT_GT(EasingFunction::Back::Out(0.6f), 1.0f);
}
