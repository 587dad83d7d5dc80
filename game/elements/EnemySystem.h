#pragma once
// Counts the enemies herded into the level's zone; when the required number is in, it fires
// its event list and plays its first sound.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/core/Object.h"

namespace Audio {
class SoundController;
}

namespace Enemy {

class EnemySystem : public engine::Behaviour {
 public:
  static inline engine::Ref<EnemySystem> Instance;

  std::int32_t EnemyCountInTrigger = 3;
  engine::EventList<> OnAllInTrigger;
  engine::Ref<Audio::SoundController> SoundController;

  void Awake() override;

  // One more zone entry; fires OnAllInTrigger at the entry that reaches the required count.
  void RegisterEnemyInTrigger();

  std::int32_t enemiesInTrigger() const { return _enemyCountInTrigger; }

 private:
  std::int32_t _enemyCountInTrigger = 0;
};

}  // namespace Enemy
