#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Codec.h"

namespace Math {

enum class EaseType : std::int32_t {
  Linear = 0,
  QuadraticIn, QuadraticOut, QuadraticInOut,
  CubicIn, CubicOut, CubicInOut,
  QuarticIn, QuarticOut, QuarticInOut,
  QuinticIn, QuinticOut, QuinticInOut,
  SinusoidalIn, SinusoidalOut, SinusoidalInOut,
  ExponentialIn, ExponentialOut, ExponentialInOut,
  CircularIn, CircularOut, CircularInOut,
  ElasticIn, ElasticOut, ElasticInOut,
  BackIn, BackOut, BackInOut,
  BounceIn, BounceOut, BounceInOut,
  Custom = 31,
};

}  // namespace Math

// Scene files may name the curve ("ExponentialOut") or give its number.
template <>
struct engine::EnumNames<Math::EaseType> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {
      "Linear",           "QuadraticIn",   "QuadraticOut",    "QuadraticInOut", "CubicIn",       "CubicOut",
      "CubicInOut",       "QuarticIn",     "QuarticOut",      "QuarticInOut",   "QuinticIn",     "QuinticOut",
      "QuinticInOut",     "SinusoidalIn",  "SinusoidalOut",   "SinusoidalInOut", "ExponentialIn", "ExponentialOut",
      "ExponentialInOut", "CircularIn",    "CircularOut",     "CircularInOut",  "ElasticIn",     "ElasticOut",
      "ElasticInOut",     "BackIn",        "BackOut",         "BackInOut",      "BounceIn",      "BounceOut",
      "BounceInOut",      "Custom"};
  // A custom curve is given in code; content that names it would stop at the first step.
  static constexpr const char* Refuse(Math::EaseType value) {
    return value == Math::EaseType::Custom ? "\"Custom\" is a curve given in code, not in content" : nullptr;
  }
};
