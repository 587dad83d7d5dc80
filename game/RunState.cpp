/*
 * Puts static state that outlives an engine back to its starting values, so that a second run in
 * the same process does not meet the instances, counters or subscribers of the first. Some classes
 * do this through reset functions of their own and the rest are assigned here, so new static state
 * has to be added to one or the other.
 */
#include "game/RunState.h"

#include "game/elements/EnemySystem.h"
#include "game/foundation/AccessibilityPrefs.h"
#include "game/ingame/CutLetterbox.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/CameraController.h"
#include "game/level/CameraShake.h"
#include "game/level/CameraSwitcher.h"
#include "game/level/GameManager.h"
#include "game/level/MobileTouch.h"
#include "game/level/PlayerController.h"
#include "game/menu/ConfirmationDialog.h"
#include "game/menu/MenuSystem.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/ServiceContainer.h"
#include "game/replay/BestRunGhost.h"
#include "game/replay/ReplayWatch.h"

namespace Game {

void ResetRunState() {
  Accessibility::ResetRunState();
  System::LoadingSystem::Instance = {};
  System::LoadingSystem::CurrentScene = 0;
  // RegisterGameTypes connects the handlers again after this; old subscribers left in place would
  // run beside the new ones.
  System::LoadingSystem::LevelLoaded.Clear();
  System::ServiceContainer::Instance = {};
  System::ServiceContainer::AdCount = 0;
  System::SaveSystem::ResetRunState();
  System::GameManager::Instance = {};
  System::GameManager::ClearMoments();
  Player::PlayerController::Instance = {};
  Player::MobileTouch::Instance = {};
  Camera::CameraController::Instance = {};
  Camera::CameraShake::ResetRunState();
  Camera::CameraSwitcher::CutStarted.Clear();
  Camera::CameraSwitcher::CutEnded.Clear();
  Enemy::EnemySystem::Instance = {};
  GUI::Game::GameGUISystem::Instance = {};
  GUI::Game::CutLetterbox::Instance = {};
  GUI::Menu::MenuSystem::Instance = {};
  GUI::Menu::ConfirmationDialog::Instance = {};
  Replays::ResetGhost();
  Replays::ReplayWatch::ReturnToLevelSelect = false;
  // This flag starts out true, so the reset sets it instead of clearing it.
  System::GameManager::SavesProgress = true;
}

}  // namespace Game
