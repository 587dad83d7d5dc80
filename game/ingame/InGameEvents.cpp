/*
 * Connects events of the game manager and the camera switcher to the windows and the letterbox.
 */
#include "game/ingame/InGameEvents.h"

#include <cstdint>

#include "game/ingame/CutLetterbox.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/CameraSwitcher.h"
#include "game/level/GameManager.h"

namespace Game {

void ConnectInGameEvents() {
  using GUI::Game::GameGUISystem;
  using System::GameManager;
  // The GUI system is looked up when the event fires, not when it is subscribed, so one must exist
  // by then.
  GameManager::PointsChanged += [](std::int32_t points) { GameGUISystem::Instance->Main.RefreshPanelPoints(points); };
  GameManager::WinShown += [] { GameGUISystem::Instance->Win.DisplayWin(); };
  GameManager::LoseShown += [] { GameGUISystem::Instance->Lose.DisplayLose(); };
  Camera::CameraSwitcher::CutStarted += [] { GUI::Game::CutLetterbox::CutStarted(); };
  Camera::CameraSwitcher::CutEnded += [] { GUI::Game::CutLetterbox::CutEnded(); };
}

}  // namespace Game
