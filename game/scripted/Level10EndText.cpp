#include "game/scripted/Level10EndText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/SceneSystem.h"

namespace Scenes::Levels {

void Level10EndText::Start() {
  const System::SaveData data = System::SaveSystem::Load().value_or(System::SaveSystem::CreateDefaultData());
  _totalTime = ClockStart(data.TotalTime);
  _savedTotalPoints = data.TotalPoints;
  // The points of the attempt so far are in the saved total once; only later ones are added.
  _pointsSaved = System::GameManager::Instance ? System::GameManager::Instance->Points : 0;

  const System::SceneData next = System::SceneSystem::LoadSceneData(System::LoadingSystem::CurrentScene + 1);
  if (TextContinueLevelName) TextContinueLevelName->text = "Continue to " + std::filesystem::path(next.Name).stem().string();

  if (auto& ball = Player::PlayerController::Instance) ball->OnReceivePoint += [this](std::int32_t) { RefreshPoints(); };
  InvokeRepeating("SetTotalTime", 1, 1);
}

void Level10EndText::RefreshPoints() {
  const std::int32_t points = System::GameManager::Instance ? System::GameManager::Instance->Points : _pointsSaved;
  if (TextPointsCollected)
    TextPointsCollected->text = fmt::format("Total points: {}", _savedTotalPoints + points - _pointsSaved);
}

void Level10EndText::SetTotalTime() {
  const std::int64_t shown = _totalTime++;
  if (TextTimePlayed) TextTimePlayed->text = TimePlayedText(shown);
}

std::int64_t Level10EndText::ClockStart(double totalTime) {
  // Not a number, negative or infinite: nothing to count from.
  if (!(totalTime >= 0) || std::isinf(totalTime)) return 0;
  // The clock shows the seconds of a day only; fmod is exact, so a huge total wraps as a small one would.
  return static_cast<std::int64_t>(std::fmod(std::trunc(totalTime), 86400.0));
}

std::string Level10EndText::TimePlayedText(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 0);
  const std::int64_t hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, rest = seconds % 60;
  return fmt::format("{} {:02}:{:02}:{:02}", TIME_PLAYED, hours, minutes, rest);
}

}  // namespace Scenes::Levels
