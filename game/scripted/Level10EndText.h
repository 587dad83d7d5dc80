#pragma once
// The ending area's 3D texts: the total playing time, ticking every second of game time, the
// total points, refreshed with every point the ball receives, and the level that comes next.
// Starts up when the ending enables it.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/WorldText.h"

namespace Scenes::Levels {

class Level10EndText : public engine::Behaviour {
 public:
  static constexpr const char* TIME_PLAYED = "Total time: ";

  engine::Ref<engine::WorldText> TextTimePlayed;
  engine::Ref<engine::WorldText> TextPointsCollected;
  engine::Ref<engine::WorldText> TextContinueLevelName;

  void Start() override;

  // Shows the clock of the next whole second and counts on.
  void SetTotalTime();

  // "Total time: " and two spaces before the hh:mm:ss clock of a day; a negative time shows
  // 00:00:00.
  static std::string TimePlayedText(std::int64_t seconds);
  // The whole seconds of a saved total time within a day, where the clock starts; 0 for a
  // negative or unreadable total.
  static std::int64_t ClockStart(double totalTime);

 private:
  void RefreshPoints();

  std::int64_t _totalTime = 0;
  // The save's total as read at start-up; it already holds the attempt's points up to then.
  std::int32_t _savedTotalPoints = 0;
  std::int32_t _pointsSaved = 0;
};

}  // namespace Scenes::Levels
