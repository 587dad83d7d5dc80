/*
 * Shows the lose window in place of the HUD and restarts the level from it.
 */
#include "game/ingame/GameLose.h"

#include "game/ingame/GameGUISystem.h"
#include "game/progress/LoadingSystem.h"

namespace GUI::Game {

void GameLose::Initialize() {
  OnReturn = [] { System::LoadingSystem::Instance->Restart(); };
  // Goes through OnReturn at press time, so the button and the back key cannot come to do
  // different things.
  if (ButtonRestart) ButtonRestart->onClick.AddListener([this] { OnReturn(); });
}

void GameLose::DisplayLose() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  gui.CurrentActiveWindow = GameGUISystem::Window::Lose;
  gui.Main.CanvasObj->SetEnabled(false);
  CanvasObj->SetEnabled(true);
  gui.PlaySound(GameGUISystem::SOUND_LOSE);
}

}  // namespace GUI::Game
