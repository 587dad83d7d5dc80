#pragma once
// Progress of one scene of the build: unlocked, best points, best time.

#include <cstdint>

namespace System {

struct LevelData {
  bool Unlocked = false;
  std::int32_t Points = 0;
  // Best completion time in seconds; a magnitude not above 0.01 means none recorded yet.
  double Time = 0;

  LevelData() = default;
  // The record of a won run: unlocked, with its points and time.
  LevelData(std::int32_t points, double time) : Unlocked(true), Points(points), Time(time) {}

  bool operator==(const LevelData&) const = default;
};

}  // namespace System
