/*
 * Makes the whole stock of gems inactive at the start, then lets Update hand them out in order
 * through _currentIndex. Start also schedules AddScriptToPlayer, which reschedules itself until
 * the ball exists and then hangs the collector on it. Once _finished is set, Update returns at
 * once.
 */
#include "game/scripted/Level11Spawner.h"

#include "engine/core/FieldChecks.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/foundation/FrameModulus.h"
#include "game/level/PlayerController.h"

namespace Scenes::Levels {

void Level11Spawner::Start() {
  if (FinishObject) FinishObject->SetActive(false);
  if (Prefab.empty()) engine::FailField(*this, "Prefab", "an empty list: this needs at least one asset");

  engine::Transform& holder = engine::CreateGameObject("Objects").transform();
  _cachedObjects.clear();
  for (std::int32_t i = 0; i < ObjectCount; ++i) {
    // The upper bound is exclusive: with 3 prefabs the index is 0, 1 or 2.
    const auto& gem = Prefab[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Prefab.size())))];
    engine::GameObject& instance = engine::Instantiate(*gem, &holder);
    _cachedObjects.emplace_back(instance);
    instance.SetActive(false);
  }
  Invoke("AddScriptToPlayer", 1);
}

void Level11Spawner::AddScriptToPlayer() {
  const auto& ball = Player::PlayerController::Instance;
  if (!ball) {
    Invoke("AddScriptToPlayer", 1);
    return;
  }
  if (!GemCollectorTrigger) return;
  GemCollectorTrigger->SetParent(&ball->transform(), true);
  GemCollectorTrigger->SetPosition(ball->transform().position());
}

void Level11Spawner::Update() {
  if (_finished) return;
  if (!Extension::IsFrameMultiple(engine::Time::frameCount(), FrameCountMod)) return;
  // With 50 gems, the first 50 matching frames use indices 0 to 49 and the next one comes here, so
  // the goal appears one interval after the last drop.
  if (_currentIndex >= static_cast<std::int32_t>(_cachedObjects.size())) {
    _finished = true;
    if (FinishObject) FinishObject->SetActive(true);
    if (GemCollectorTrigger) GemCollectorTrigger->gameObject().SetActive(false);
    return;
  }
  const engine::Ref<engine::GameObject>& gem = _cachedObjects[static_cast<std::size_t>(_currentIndex++)];
  // An empty reference still uses up its index and its turn.
  if (!gem) return;
  gem->SetActive(true);
  const engine::Vec3 drop(engine::Random::Range(SpawnPos.MinX, SpawnPos.MaxX), DROP_HEIGHT,
                          engine::Random::Range(SpawnPos.MinY, SpawnPos.MaxY));
  gem->transform().SetPositionAndRotation(drop, engine::Random::rotationUniform());
}

}  // namespace Scenes::Levels
