/*
 * Keeps a running count of zone entries reported through the static Instance, which Awake sets
 * along with the sound listener.
 */
#include "game/elements/EnemySystem.h"

#include "engine/core/GameObject.h"
#include "game/foundation/SoundController.h"

namespace Enemy {

void EnemySystem::Awake() {
  Instance = this;
  SoundController = gameObject().GetComponent<Audio::SoundController>();
  OnAllInTrigger.AddListener([this] {
    if (SoundController) SoundController->Play(SoundController->SoundAt(0), 1.0f);
  });
}

void EnemySystem::RegisterEnemyInTrigger() {
  ++_enemyCountInTrigger;
  // Tests for equality, so with 3 required the third entry fires and a fourth does not.
  if (_enemyCountInTrigger == EnemyCountInTrigger) OnAllInTrigger.Invoke();
}

}  // namespace Enemy
