/*
 * Names the kinds of advertisement that AdManager maps to placements.
 */
#pragma once

#include <cstdint>

namespace System {

enum class AdType : std::int32_t { Video = 0, RewardedVideo = 1 };

}  // namespace System
