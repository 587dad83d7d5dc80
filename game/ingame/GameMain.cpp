/*
 * Opens the pause over the frozen level and keeps the points panel up to date; GamePause::Resume
 * is the counterpart that reverses OpenPause.
 */
#include "game/ingame/GameMain.h"

#include <string>

#include "engine/core/Time.h"
#include "game/ingame/GameGUISystem.h"

namespace GUI::Game {

void GameMain::Initialize() {
  if (ButtonPause) ButtonPause->onClick.AddListener([this] { OpenPause(); });
  OnReturn = [this] { OpenPause(); };
}

void GameMain::OpenPause() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  gui.CurrentActiveWindow = GameGUISystem::Window::Pause;
  CanvasObj->SetEnabled(false);
  gui.Pause.CanvasObj->SetEnabled(true);
  if (MobileTouch) {
    // Both sticks are zeroed before they are disabled, so one held at the moment of pausing leaves
    // no steering value behind.
    MobileTouch->Left.Value = 0;
    MobileTouch->Right.Value = 0;
    MobileTouch->SetEnabled(false);
  }
  engine::Time::SetTimeScale(0);
}

void GameMain::RefreshPanelPoints(std::int32_t points) {
  if (TextPoints) TextPoints->text = std::to_string(points);
  if (PanelPoints) GameGUISystem::Instance->Pop(*PanelPoints, 1.05f);
}

}  // namespace GUI::Game
