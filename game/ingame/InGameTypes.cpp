/*
 * Describes three GUI components to the engine's registry, pairing a name for each field with a
 * pointer to the member that holds it.
 */
#include "game/ingame/InGameTypes.h"

#include "engine/core/Registry.h"
#include "game/ingame/CutLetterbox.h"
#include "game/ingame/GameGUISystem.h"
#include "game/ingame/HudStats.h"

namespace Game {

void RegisterInGameTypes(engine::Registry& registry) {
  using GUI::Game::GameGUISystem;
  // The casts on the last two fields fix the pointer type to a member of GameGUISystem. For a
  // member inherited from a base class, the plain expression would have the base's pointer type
  // instead. The names are plain strings, so renaming a member does not change them.
  registry.Register<GameGUISystem>("GameGUISystem")
      .Field("Main", &GameGUISystem::Main)
      .Field("Pause", &GameGUISystem::Pause)
      .Field("Exit", &GameGUISystem::Exit)
      .Field("Win", &GameGUISystem::Win)
      .Field("Lose", &GameGUISystem::Lose)
      .Field("CurrentActiveWindow", &GameGUISystem::CurrentActiveWindow)
      .Field("PressAnimationCurve", static_cast<engine::AnimationCurve GameGUISystem::*>(&GameGUISystem::PressAnimationCurve))
      .Field("PressAnimationDuration", static_cast<float GameGUISystem::*>(&GameGUISystem::PressAnimationDuration));
  using GUI::Game::HudStats;
  registry.Register<HudStats>("HudStats")
      .Field("TextGems", &HudStats::TextGems)
      .Field("TextClock", &HudStats::TextClock)
      .Field("TextPauseClock", &HudStats::TextPauseClock);
  using GUI::Game::CutLetterbox;
  registry.Register<CutLetterbox>("CutLetterbox")
      .Field("BarTop", &CutLetterbox::BarTop)
      .Field("BarBottom", &CutLetterbox::BarBottom)
      .Field("Height", &CutLetterbox::Height)
      .Field("SlideTime", &CutLetterbox::SlideTime);
}

}  // namespace Game
