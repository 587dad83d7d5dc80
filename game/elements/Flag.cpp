#include "game/elements/Flag.h"

#include "game/level/PlayerController.h"

namespace Objects {

void Flag::OnTriggerEnter(engine::Collider&) {
  // With no ball in the level there is nobody to win.
  if (auto& ball = Player::PlayerController::Instance) ball->OnWin.Invoke();
}

}  // namespace Objects
