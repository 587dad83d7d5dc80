/*
 * Computes the easing curves as pure functions of a progress n from 0 to 1 and maps each EaseType
 * except Custom to its function. Within a family, Out is In turned half round, 1 - In(1 - n), and
 * InOut joins a half-size In to a half-size Out at n = 0.5, with Back using a larger constant
 * there. Input is not clamped.
 */
#include "game/foundation/EasingFunction.h"

#include <cmath>

namespace Math {

namespace {
constexpr float PI = 3.1415927f;
constexpr float BACK_S = 1.70158f;
// This is 1.525 times BACK_S. InOut halves its output, so it needs the larger constant to dip
// about 0.1 below 0, as In does with BACK_S.
constexpr float BACK_S_INOUT = 2.5949095f;
}  // namespace

float EasingFunction::Linear(float n) { return n; }

float EasingFunction::Quadratic::In(float n) { return n * n; }
float EasingFunction::Quadratic::Out(float n) { return n * (2.0f - n); }
// Doubling n gives each half its own formula: 0.25 gives k = 0.5 and 0.125, 0.75 gives k = 1.5 and
// 0.875. Both formulas give 0.5 at k = 1, so there is no jump.
float EasingFunction::Quadratic::InOut(float n) {
  const float k = n * 2.0f;
  if (k < 1.0f) return 0.5f * k * k;
  return -0.5f * ((k - 1.0f) * (k - 3.0f) - 1.0f);
}

float EasingFunction::Cubic::In(float n) { return n * n * n; }
// m runs from -1 to 0 and its odd power keeps the sign, so adding 1 climbs from 0 to 1: 0.5 gives
// -0.125 + 1 = 0.875.
float EasingFunction::Cubic::Out(float n) {
  const float m = n - 1.0f;
  return m * m * m + 1.0f;
}
float EasingFunction::Cubic::InOut(float n) {
  const float k = n * 2.0f;
  if (k < 1.0f) return 0.5f * k * k * k;
  const float j = k - 2.0f;
  return 0.5f * (j * j * j + 2.0f);
}

float EasingFunction::Quartic::In(float n) { return n * n * n * n; }
// An even power loses the sign of m, so it is subtracted from 1: 0.5 gives 1 - 0.0625 = 0.9375.
float EasingFunction::Quartic::Out(float n) {
  const float m = n - 1.0f;
  return 1.0f - m * m * m * m;
}
float EasingFunction::Quartic::InOut(float n) {
  const float k = n * 2.0f;
  if (k < 1.0f) return 0.5f * k * k * k * k;
  const float j = k - 2.0f;
  return -0.5f * (j * j * j * j - 2.0f);
}

float EasingFunction::Quintic::In(float n) { return n * n * n * n * n; }
float EasingFunction::Quintic::Out(float n) {
  const float m = n - 1.0f;
  return m * m * m * m * m + 1.0f;
}
float EasingFunction::Quintic::InOut(float n) {
  const float k = n * 2.0f;
  if (k < 1.0f) return 0.5f * k * k * k * k * k;
  const float j = k - 2.0f;
  return 0.5f * (j * j * j * j * j + 2.0f);
}

float EasingFunction::Sinusoidal::In(float n) { return 1.0f - std::cos(n * PI / 2.0f); }
float EasingFunction::Sinusoidal::Out(float n) { return std::sin(n * PI / 2.0f); }
float EasingFunction::Sinusoidal::InOut(float n) { return 0.5f * (1.0f - std::cos(PI * n)); }

// The power is 1/1024 at n = 0, not 0, hence the exact case; 0.5 gives 1/32.
float EasingFunction::Exponential::In(float n) { return n == 0.0f ? 0.0f : std::pow(1024.0f, n - 1.0f); }
float EasingFunction::Exponential::Out(float n) { return n == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * n); }
float EasingFunction::Exponential::InOut(float n) {
  // Without these two cases the ends would miss 0 and 1 by about 0.0005.
  if (n == 0.0f) return 0.0f;
  if (n == 1.0f) return 1.0f;
  const float k = n * 2.0f;
  if (k < 1.0f) return 0.5f * std::pow(1024.0f, k - 1.0f);
  return 0.5f * (2.0f - std::exp2(-10.0f * (k - 1.0f)));
}

// A quarter circle: 0.6 gives 1 - 0.8 = 0.2. Beyond n = 1 the root's argument is negative and the
// result is NaN.
float EasingFunction::Circular::In(float n) { return 1.0f - std::sqrt(1.0f - n * n); }
float EasingFunction::Circular::Out(float n) {
  const float m = n - 1.0f;
  return std::sqrt(1.0f - m * m);
}
float EasingFunction::Circular::InOut(float n) {
  const float k = n * 2.0f;
  if (k < 1.0f) return -0.5f * (std::sqrt(1.0f - k * k) - 1.0f);
  const float j = k - 2.0f;
  return 0.5f * (std::sqrt(1.0f - j * j) + 1.0f);
}

float EasingFunction::Elastic::In(float n) {
  if (n == 0.0f) return 0.0f;
  if (n == 1.0f) return 1.0f;
  return -std::exp2(10.0f * (n - 1.0f)) * std::sin((n - 1.1f) * 5.0f * PI);
}
float EasingFunction::Elastic::Out(float n) {
  if (n == 0.0f) return 0.0f;
  if (n == 1.0f) return 1.0f;
  return std::exp2(-10.0f * n) * std::sin((n - 0.1f) * 5.0f * PI) + 1.0f;
}
float EasingFunction::Elastic::InOut(float n) {
  if (n == 0.0f) return 0.0f;
  if (n == 1.0f) return 1.0f;
  const float k = n * 2.0f;
  if (k < 1.0f) return -0.5f * std::exp2(10.0f * (k - 1.0f)) * std::sin((k - 1.1f) * 5.0f * PI);
  return 0.5f * std::exp2(-10.0f * (k - 1.0f)) * std::sin((k - 1.1f) * 5.0f * PI) + 1.0f;
}

// Negative until n passes about 0.63, where the bracket changes sign: 0.5 gives about -0.088.
float EasingFunction::Back::In(float n) { return n * n * ((BACK_S + 1.0f) * n - BACK_S); }
float EasingFunction::Back::Out(float n) {
  const float m = n - 1.0f;
  return m * m * ((BACK_S + 1.0f) * m + BACK_S) + 1.0f;
}
float EasingFunction::Back::InOut(float n) {
  const float k = n * 2.0f;
  if (k < 1.0f) return 0.5f * (k * k * ((BACK_S_INOUT + 1.0f) * k - BACK_S_INOUT));
  const float j = k - 2.0f;
  return 0.5f * (j * j * ((BACK_S_INOUT + 1.0f) * j + BACK_S_INOUT) + 2.0f);
}

float EasingFunction::Bounce::In(float n) { return 1.0f - Out(1.0f - n); }
// Four parabolas share one factor, 2.75 squared. Each meets the next at 1, and the later three
// bottom out at 0.75, 0.9375 and 0.984375; 0.5 falls in the second and gives 0.765625.
float EasingFunction::Bounce::Out(float n) {
  if (n < 1.0f / 2.75f) return 7.5625f * n * n;
  if (n < 2.0f / 2.75f) {
    const float m = n - 1.5f / 2.75f;
    return 7.5625f * m * m + 0.75f;
  }
  if (n < 2.5f / 2.75f) {
    const float m = n - 2.25f / 2.75f;
    return 7.5625f * m * m + 0.9375f;
  }
  const float m = n - 2.625f / 2.75f;
  return 7.5625f * m * m + 0.984375f;
}
float EasingFunction::Bounce::InOut(float n) {
  if (n < 0.5f) return 0.5f * (1.0f - Out(1.0f - n * 2.0f));
  return 0.5f * Out(n * 2.0f - 1.0f) + 0.5f;
}

// Built on the first call and kept until the program ends. An EaseType value without a row here
// throws when looked up with at(), so a new value needs its row.
const std::map<EaseType, EasingFunction::Curve>& EasingFunction::FunctionMap() {
  static const std::map<EaseType, Curve> map = {
      {EaseType::Linear, &Linear},
      {EaseType::QuadraticIn, &Quadratic::In},     {EaseType::QuadraticOut, &Quadratic::Out},
      {EaseType::QuadraticInOut, &Quadratic::InOut},
      {EaseType::CubicIn, &Cubic::In},             {EaseType::CubicOut, &Cubic::Out},
      {EaseType::CubicInOut, &Cubic::InOut},
      {EaseType::QuarticIn, &Quartic::In},         {EaseType::QuarticOut, &Quartic::Out},
      {EaseType::QuarticInOut, &Quartic::InOut},
      {EaseType::QuinticIn, &Quintic::In},         {EaseType::QuinticOut, &Quintic::Out},
      {EaseType::QuinticInOut, &Quintic::InOut},
      {EaseType::SinusoidalIn, &Sinusoidal::In},   {EaseType::SinusoidalOut, &Sinusoidal::Out},
      {EaseType::SinusoidalInOut, &Sinusoidal::InOut},
      {EaseType::ExponentialIn, &Exponential::In}, {EaseType::ExponentialOut, &Exponential::Out},
      {EaseType::ExponentialInOut, &Exponential::InOut},
      {EaseType::CircularIn, &Circular::In},       {EaseType::CircularOut, &Circular::Out},
      {EaseType::CircularInOut, &Circular::InOut},
      {EaseType::ElasticIn, &Elastic::In},         {EaseType::ElasticOut, &Elastic::Out},
      {EaseType::ElasticInOut, &Elastic::InOut},
      {EaseType::BackIn, &Back::In},               {EaseType::BackOut, &Back::Out},
      {EaseType::BackInOut, &Back::InOut},
      {EaseType::BounceIn, &Bounce::In},           {EaseType::BounceOut, &Bounce::Out},
      {EaseType::BounceInOut, &Bounce::InOut},
  };
  return map;
}

}  // namespace Math
