/*
 * Builds the window shown after a win and types its message out. Initialize wires the buttons and
 * sets the title, choosing by the current scene what the next-level button does. DisplayWin later
 * slows time, switches the ball off, swaps the HUD for this window and joins the text helpers'
 * results into one message. A coroutine then uncovers that message character by character, its
 * progress kept in a Reveal object that the coroutine's lambdas share.
 */
#include "game/ingame/GameWin.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/SoundController.h"
#include "game/gui/DecimalFormat.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/SceneSystem.h"
#include "game/replay/BestRunGhost.h"

namespace GUI::Game {

namespace {

// Characters as the label counts them: UTF-8 code points.
std::int32_t CodePoints(const std::string& s) {
  std::int32_t n = 0;
  // Bytes of the form 10xxxxxx continue a character begun earlier and are skipped, so a three-byte
  // minus sign counts as one.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string GameWin::ResultText(std::int32_t points, double seconds) {
  return "Level complete\n" + fmt::format("Points: {:<20}\n", points) +
         fmt::format("Time: {:<20}\n", FormatUpToTwoDecimals(seconds) + "s");
}

std::string GameWin::DifferenceText(double seconds) {
  // Rounding comes before the sign is chosen, so the two agree: -0.004 s rounds to zero and gets a
  // plus, while -1.236 s becomes -124 hundredths and reads as minus 1.24 s.
  const double hundredths = std::round(seconds * 100);
  // The minus sign (U+2212), as wide as the plus.
  const char* sign = hundredths < 0 ? "\xE2\x88\x92" : "+";
  return fmt::format("{}{:.2f} s", sign, std::abs(hundredths) / 100);
}

std::string GameWin::BestLine(double runTime, const std::optional<double>& bestTime) {
  // The empty result can be appended as it is, so DisplayWin needs no check of the times.
  if (!bestTime || !std::isfinite(*bestTime) || *bestTime < 0 || !std::isfinite(runTime)) return {};
  return "vs best: " + DifferenceText(runTime - *bestTime) + "\n";
}

void GameWin::Initialize() {
  if (ButtonExit) ButtonExit->onClick.AddListener([this] { OpenExit(); });
  OnReturn = [this] { OpenExit(); };

  if (ButtonRestart)
    ButtonRestart->onClick.AddListener([] {
      // Ends the slow motion that DisplayWin set before the load begins.
      engine::Time::SetTimeScale(1);
      System::LoadingSystem::Instance->Restart();
    });

  // Decided once per level start.
  System::LoadingSystem& loading = *System::LoadingSystem::Instance;
  if (ButtonNextLevel) {
    if (loading.CanLoadNextLevel()) {
      ButtonNextLevel->onClick.AddListener([] {
        engine::Time::SetTimeScale(1);
        System::LoadingSystem::Instance->LoadScene(System::LoadingSystem::CurrentScene + 1);
      });
    } else {
      if (auto* label = ButtonNextLevel->gameObject().GetComponentInChildren<engine::Text>(true))
        label->text = "Last level reached!";
      // Over the sound player's current sound: the press click comes right after it.
      ButtonNextLevel->onClick.AddListener([] { GameGUISystem::Instance->PlaySoundOver(GameGUISystem::SOUND_REFUSE); });
    }
  }

  if (TextTopPanel) {
    const System::SceneData scene = System::SceneSystem::LoadSceneData(System::LoadingSystem::CurrentScene);
    TextTopPanel->text = fmt::format("{0} - {1}", scene.Index, scene.DisplayName());
  }
}

void GameWin::OpenExit() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  gui.CurrentActiveWindow = GameGUISystem::Window::Exit;
  gui.Exit.CanvasObj->SetEnabled(true);
}

void GameWin::DisplayWin() {
  GameGUISystem& gui = *GameGUISystem::Instance;
  engine::Time::SetTimeScale(TIME_SCALE);

  // The ball takes no more input.
  if (auto* player = Player::PlayerController::Instance.Get()) {
    if (player->SoundController) player->SoundController->SetEnabled(false);
    player->SetEnabled(false);
  }

  gui.CurrentActiveWindow = GameGUISystem::Window::Win;
  gui.PlaySound(GameGUISystem::SOUND_WIN);

  const System::GameManager& manager = *System::GameManager::Instance;
  const double runTime = manager.FinishTime - manager.StartTime;
  // The pause window opens the same exit window, so the flag is cleared for an exit opened from
  // here.
  gui.Exit.ReturnToPauseMenu = false;

  gui.Main.CanvasObj->SetEnabled(false);
  CanvasObj->SetEnabled(true);

  engine::Ref<engine::Text> label = TextMiddlePanel;
  label->text = ResultText(manager.Points, runTime);
  if (const auto& best = Replays::BestAtStart()) label->text += BestLine(runTime, best->levelTime);
  if (!manager.ProgressSaved) label->text += std::string(System::SaveSystem::NOT_SAVED_TEXT) + "\n";
  if (BadgeNewBest) BadgeNewBest->SetActive(manager.NewBest);
  auto reveal = std::make_shared<Reveal>();
  // Counted after the last append; counted earlier, the reveal would stop short of the added
  // lines.
  reveal->maxCharacters = CodePoints(label->text);
  label->maxVisibleCharacters = 0;

  // A reveal still running from an earlier call would write its own count to the same label.
  if (_reveal) _reveal->Stop();
  _reveal = Coroutine::CoroutineExtension::CreateCoroutine(
      gui, [reveal] { return reveal->characters < reveal->maxCharacters; },
      [reveal, label] {
        ++reveal->characters;
        if (label) label->maxVisibleCharacters = reveal->characters;
      });
  // Waits in real time, so the slowed world does not stretch the typing: 100 characters take about
  // 3 seconds.
  _reveal->SetSuspension([reveal] { return reveal->sec; });
}

}  // namespace GUI::Game
