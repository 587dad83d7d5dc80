#pragma once
// The win window: the level's title on top, the run's result typed out in the middle, and
// exit, restart and next level below. Opening it slows the world to a tenth of its speed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/CoroutineController.h"
#include "game/gui/GUIBase.h"
#include "game/gui/IReturnable.h"

namespace GUI::Game {

class GameWin : public GUIBase, public IReturnable {
 public:
  static constexpr float TIME_SCALE = 0.1f;
  static constexpr float REVEAL_STEP = 0.03f;

  engine::Ref<engine::Text> TextTopPanel;
  engine::Ref<engine::Text> TextMiddlePanel;
  engine::Ref<engine::Button> ButtonExit;
  engine::Ref<engine::Button> ButtonRestart;
  engine::Ref<engine::Button> ButtonNextLevel;
  engine::Ref<engine::GameObject> BadgeNewBest;  // "New best!", shown when the run beat the saved best

  // Wires the buttons (the next-level button refuses in the last level) and titles the window.
  void Initialize() override;
  // Slows the world, takes the ball's control away and types the result out.
  void DisplayWin();

  // The middle panel's text for a run.
  static std::string ResultText(std::int32_t points, double seconds);
  // The run's time against the best run's, to the hundredth: "−1.24 s" ahead, "+0.80 s" behind.
  static std::string DifferenceText(double seconds);
  // The middle panel's line for it, when the level had a won best run before this win.
  static std::string BestLine(double runTime, const std::optional<double>& bestTime);

  static void Describe(engine::RecordFields<GameWin>& f) {
    DescribeBase(f);
    f.Field("TextTopPanel", &GameWin::TextTopPanel);
    f.Field("TextMiddlePanel", &GameWin::TextMiddlePanel);
    f.Field("ButtonExit", &GameWin::ButtonExit);
    f.Field("ButtonRestart", &GameWin::ButtonRestart);
    f.Field("ButtonNextLevel", &GameWin::ButtonNextLevel);
    f.Field("BadgeNewBest", &GameWin::BadgeNewBest);
  }

  // The running reveal, for tests.
  const Coroutine::CoroutineController::Ptr& revealCoroutine() const { return _reveal; }

 private:
  // One reveal per DisplayWin.
  struct Reveal {
    std::int32_t characters = 0;
    std::int32_t maxCharacters = 0;
    engine::Wait sec = engine::Wait::RealSeconds(REVEAL_STEP);
  };

  void OpenExit();

  Coroutine::CoroutineController::Ptr _reveal;
};

}  // namespace GUI::Game
