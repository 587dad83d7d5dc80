#pragma once
// The gem rain: the gems are made when the level starts and dropped one at a time, on every
// FrameCountMod-th rendered frame, from height 10 over a random spot of SpawnPos. The
// collector volume rides on the ball from the first look-up that finds it; once every gem
// has dropped the collector goes and the goal appears.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "game/scripted/SpawnPosition.h"

namespace Scenes::Levels {

class Level11Spawner : public engine::Behaviour {
 public:
  static constexpr float DROP_HEIGHT = 10;
  // Gems one rain may hold: far above the level's, far below what would exhaust memory.
  static constexpr std::int32_t kMaxObjectCount = 1000;

  std::vector<std::shared_ptr<engine::Prefab>> Prefab;
  std::int32_t ObjectCount = 50;
  std::int32_t FrameCountMod = 40;
  SpawnPosition SpawnPos;
  engine::Ref<engine::Transform> GemCollectorTrigger;
  engine::Ref<engine::GameObject> FinishObject;

  void Start() override;
  void Update() override;

  void AddScriptToPlayer();

  const std::vector<engine::Ref<engine::GameObject>>& cachedObjects() const { return _cachedObjects; }
  std::int32_t currentIndex() const { return _currentIndex; }
  bool finished() const { return _finished; }

 private:
  std::vector<engine::Ref<engine::GameObject>> _cachedObjects;
  std::int32_t _currentIndex = 0;
  bool _finished = false;
};

}  // namespace Scenes::Levels
