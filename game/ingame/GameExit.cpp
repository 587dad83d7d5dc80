/*
 * Handles the player's choice to leave the level for scene 0 or step back, with the cancel button
 * and the back key sharing one path.
 */
#include "game/ingame/GameExit.h"

#include "engine/core/Time.h"
#include "game/ingame/GameGUISystem.h"
#include "game/progress/LoadingSystem.h"

namespace GUI::Game {

void GameExit::Initialize() {
  if (ButtonCancel) ButtonCancel->onClick.AddListener([this] { Cancel(); });
  if (ButtonExit) ButtonExit->onClick.AddListener([this] { ExitToMenu(); });
  OnReturn = [this] { Cancel(); };
}

void GameExit::Cancel() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  gui.CurrentActiveWindow = ReturnToPauseMenu ? GameGUISystem::Window::Pause : GameGUISystem::Window::Win;
  CanvasObj->SetEnabled(false);
  // GameWin::OpenExit leaves its own canvas enabled, so going back to the win window needs no
  // canvas switched on.
  if (ReturnToPauseMenu) gui.Pause.CanvasObj->SetEnabled(true);
}

void GameExit::ExitToMenu() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  // GamePause::OpenExit does not hide its canvas, so it can still be enabled under this one.
  gui.Pause.CanvasObj->SetEnabled(false);
  CanvasObj->SetEnabled(false);
  System::LoadingSystem::Instance->LoadScene(0);
  // The level runs on at normal speed behind the cover.
  engine::Time::SetTimeScale(1);
}

}  // namespace GUI::Game
