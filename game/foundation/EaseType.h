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

// Authored curves must be ones the table holds: Custom and numbers beyond the list are
// refused when the file loads, naming the file and field.
template <>
struct engine::Codec<Math::EaseType> {
  static void Read(const Json& j, Math::EaseType& v, ReadContext& c) {
    using Generic = Codec<std::underlying_type_t<Math::EaseType>>;
    if (j.is_number_integer()) {
      std::int32_t n = 0;
      Generic::Read(j, n, c);
      if (n < 0 || n >= static_cast<std::int32_t>(Math::EaseType::Custom)) c.Fail("no easing curve numbered " + std::to_string(n));
      v = static_cast<Math::EaseType>(n);
      return;
    }
    if (!j.is_string()) c.Fail("expected an easing curve name");
    const auto name = j.get<std::string>();
    const auto& names = EnumNames<Math::EaseType>::names;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(Math::EaseType::Custom); ++i)
      if (name == names[i]) {
        v = static_cast<Math::EaseType>(i);
        return;
      }
    c.Fail(name == "Custom" ? "a Custom curve cannot be authored" : "unknown easing curve \"" + name + "\"");
  }
};
