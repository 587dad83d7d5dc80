#include "game/ingame/GamePause.h"

#include "engine/core/Time.h"
#include "game/ingame/GameGUISystem.h"
#include "game/progress/LoadingSystem.h"

namespace GUI::Game {

void GamePause::Initialize() {
  if (ButtonResume) ButtonResume->onClick.AddListener([this] { Resume(); });
  if (ButtonRestart) ButtonRestart->onClick.AddListener([this] { RestartLevel(); });
  if (ButtonExit) ButtonExit->onClick.AddListener([this] { OpenExit(); });
  OnReturn = [this] { Resume(); };
}

void GamePause::Resume() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  gui.CurrentActiveWindow = GameGUISystem::Window::Main;
  CanvasObj->SetEnabled(false);
  gui.Main.CanvasObj->SetEnabled(true);
  // Must match OpenPause, which disabled the joysticks; a level may have none.
  if (gui.Main.MobileTouch) gui.Main.MobileTouch->SetEnabled(true);
  engine::Time::SetTimeScale(1);
}

void GamePause::RestartLevel() {
  // The time scale stays 0 from the pause (or is set so by the restart key) while the cover
  // comes in.
  engine::Time::SetTimeScale(0);
  System::LoadingSystem::Instance->Restart();
  CanvasObj->SetEnabled(false);
}

void GamePause::OpenExit() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  gui.CurrentActiveWindow = GameGUISystem::Window::Exit;
  // This canvas stays enabled below and the time scale stays 0, so cancelling the confirmation
  // finds the pause as it was.
  gui.Exit.CanvasObj->SetEnabled(true);
}

}  // namespace GUI::Game
