/*
 * Each handler asks the loading system for a scene: number 0, the current one again, or the one
 * numbered after it.
 */
#include "game/scripted/Level10EndTrigger.h"

#include "game/progress/LoadingSystem.h"

namespace Scenes::Levels {

using System::LoadingSystem;

void Level10EndTrigger::OnExit() { LoadingSystem::Instance->LoadScene(0); }
void Level10EndTrigger::OnRestart() { LoadingSystem::Instance->Restart(); }
void Level10EndTrigger::OnContinue() { LoadingSystem::Instance->LoadScene(LoadingSystem::CurrentScene + 1); }

}  // namespace Scenes::Levels
