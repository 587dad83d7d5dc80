#pragma once
// <charconv>'s number conversions, including the floating-point ones where the standard
// library lacks them (libc++ 13, the browser build's). The fallback takes and refuses the same
// texts as std::from_chars: no leading space or '+', no hex, the value untouched on an error.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

#if defined(__cpp_lib_to_chars)
inline constexpr bool kFloatCharConv = true;
#else
inline constexpr bool kFloatCharConv = false;
#endif

namespace detail {

template <class F>
std::from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
  std::string text(first, last);  // strtod needs a terminated string
  const std::size_t hex = text.find_first_of("xX");
  if (hex != std::string::npos) text.resize(hex);  // "0x1p3" reads as 0, as from_chars does
  const char lead = text.empty() ? '\0' : text[0];
  const bool startsNumber = (lead >= '0' && lead <= '9') || lead == '-' || lead == '.' ||
                            lead == 'i' || lead == 'I' || lead == 'n' || lead == 'N';
  if (!startsNumber) return {first, std::errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const F parsed = std::is_same_v<F, float> ? static_cast<F>(std::strtof(text.c_str(), &end))
                                            : static_cast<F>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, std::errc()};
}

}  // namespace detail

template <class N>
std::from_chars_result FromChars(const char* first, const char* last, N& value) {
  if constexpr (std::is_floating_point_v<N> && !kFloatCharConv)
    return detail::FloatFromChars(first, last, value);
  else
    return std::from_chars(first, last, value);
}

// The shortest text that reads back as the same float.
inline std::to_chars_result ShortestToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  for (int digits = 1;; ++digits) {
    const int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", digits, static_cast<double>(value));
    if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
    if (digits == 9 || std::strtof(first, nullptr) == value) return {first + n, std::errc()};
  }
#endif
}

}  // namespace engine
