#pragma once
// Work done on every n-th rendered frame: whether a frame number is a multiple of n, with an
// n of 0 or less counting as 1 (every frame).

#include <algorithm>
#include <cstdint>

namespace Extension {

inline bool IsFrameMultiple(std::int64_t frame, std::int32_t modulus) {
  return frame % std::max<std::int64_t>(modulus, 1) == 0;
}

}  // namespace Extension
