/*
 * Connects the game manager's events to the grass and the enemies of the current scene. Arming
 * fills one shared list, which the win and stop handlers then walk. Root objects are looked up by
 * name when an event fires, so a level without them simply has nothing to wake or arm.
 */
#include "game/elements/LevelElements.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "game/elements/EnemyController.h"
#include "game/elements/InteractiveFoliage.h"
#include "game/level/GameManager.h"

namespace Game {

namespace {

// Kept from one arming to the next. The win and stop handlers test each entry, as an enemy may be
// gone by then.
std::vector<engine::Ref<Enemy::EnemyController>> armed;

// The first match in root order wins; children are not searched, and no match gives null.
engine::GameObject* RootNamed(std::string_view name) {
  const std::vector<engine::GameObject*> roots = engine::ActiveSceneRoots();
  const auto it = std::find_if(roots.begin(), roots.end(), [name](engine::GameObject* o) { return o->name() == name; });
  return it == roots.end() ? nullptr : *it;
}

void WakeDecoration(engine::Transform& ball) {
  if (engine::GameObject* decoration = RootNamed("Decoration")) {
    if (auto* foliage = decoration->GetComponent<World::InteractiveFoliage>()) foliage->ActivatePhysics(ball);
  }
}

// Clearing first keeps enemies of the previous attempt out, even when this scene has no "Enemies"
// root.
void ArmEnemies(engine::Transform& ball) {
  armed.clear();
  if (engine::GameObject* enemies = RootNamed("Enemies")) {
    for (auto* enemy : enemies->GetComponentsInChildren<Enemy::EnemyController>(true)) armed.emplace_back(enemy);
  }
  for (auto& enemy : armed) enemy->SetEnemy(ball);
}

}  // namespace

// Each call adds all four handlers, so one call per run is enough.
void ConnectLevelElements() {
  armed.clear();
  using System::GameManager;
  GameManager::DecorationWakes += WakeDecoration;
  GameManager::EnemiesArm += ArmEnemies;
  GameManager::EnemiesWin += [] {
    for (auto& enemy : armed)
      if (enemy) enemy->SetTrigger();
  };
  GameManager::EnemiesStop += [] {
    for (auto& enemy : armed)
      if (enemy) enemy->StopEnemy();
  };
}

const std::vector<engine::Ref<Enemy::EnemyController>>& ArmedEnemies() { return armed; }

}  // namespace Game
