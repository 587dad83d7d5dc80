/*
 * Turns a collision with an object tagged "Gem" into one point, shows the new total and switches
 * the gem off so it cannot count again. Without a game manager the gem stays.
 */
#include "game/scripted/Level11GemCollector.h"

#include "engine/physics/Collision.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/GameManager.h"
#include "game/progress/SaturatingAdd.h"

namespace Scenes::Levels {

void Level11GemCollector::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* gem = collision.gameObject.Get();
  if (!gem || !gem->CompareTag("Gem")) return;
  const auto& manager = System::GameManager::Instance;
  if (!manager) return;
  // At the type's limit the points stay there instead of overflowing.
  manager->Points = System::SaturatingAdd(manager->Points, 1);
  if (const auto& gui = GUI::Game::GameGUISystem::Instance) gui->Main.RefreshPanelPoints(manager->Points);
  gem->SetActive(false);
}

}  // namespace Scenes::Levels
