#include "game/scripted/Level10EndingController.h"

#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/scripted/Level10EndText.h"

namespace Scenes::Levels {

namespace {

void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const auto& object : objects)
    if (object) object->SetActive(active);
}

}  // namespace

void Level10EndingController::Start() {
  SetAllActive(World, true);
  SetAllActive(Ending, false);
  if (EndText) EndText->SetEnabled(false);
}

void Level10EndingController::OnTeleported() {
  System::GameManager::SaveLevelData();
  // The attempt is won here, as at a goal flag: a death in the ending area no longer counts.
  // The ball keeps rolling, to the ending's gems and its three gates.
  if (auto& ball = Player::PlayerController::Instance; ball && !ball->IsDead) {
    ball->HasWon = true;
    ball->SteersAfterWin = true;
  }
  SetAllActive(World, false);
  SetAllActive(Ending, true);
  if (EndText) EndText->SetEnabled(true);
}

}  // namespace Scenes::Levels
