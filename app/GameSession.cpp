/*
 * Polls the game's singletons once a frame and turns what it finds into one result per ball.
 * AfterFrame hands over the requested level, then compares the current ball with the remembered
 * one: a new ball wipes the old result, and the first win or death seen stays until the next ball.
 * The other methods change nothing here; the report mixes that kept state with points, window and
 * ball read live.
 */
#include "app/GameSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/menu/MenuSystem.h"
#include "game/progress/LoadingSystem.h"

namespace app {

namespace {

const char* WindowName(GUI::Game::GameGUISystem::Window window) {
  using Window = GUI::Game::GameGUISystem::Window;
  switch (window) {
    case Window::Main: return "Main";
    case Window::Pause: return "Pause";
    case Window::Exit: return "Exit";
    case Window::Win: return "Win";
    case Window::Lose: return "Lose";
  }
  return "Main";
}

const char* ResultName(AttemptResult result) {
  switch (result) {
    case AttemptResult::Won: return "won";
    case AttemptResult::Lost: return "lost";
    case AttemptResult::None: break;
  }
  return "none";
}

}  // namespace

void GameSession::AfterFrame(engine::Engine& engine) {
  // The request waits until the loading system exists and is cleared once handed over, so later
  // frames do not load the level again.
  if (level_ && System::LoadingSystem::Instance) {
    System::LoadingSystem::Instance->LoadScene(*level_);
    level_.reset();
  }

  const double now = engine.clock().unscaledTime;
  const auto& player = Player::PlayerController::Instance;
  // A won ball that still rolls (the ending area) or a scene change on its way: the run
  // goes on as if the attempt had just been decided.
  const auto* loading = System::LoadingSystem::Instance.Get();
  // Stands before the return below, so a scene change without a ball counts too. A win at 10 s
  // whose ball was last seen rolling at 12 s gives 0.5 at 12.5 s, not 2.5.
  if ((loading && loading->IsLoading()) || (player && !player->outcomeStopsSteering())) outcomeAt_ = now;
  if (!player) return;
  if (player.Get() != player_.Get()) {
    player_ = player;
    ++attempts_;
    result_ = AttemptResult::None;
    levelTime_.reset();
  }
  // The first outcome is final for this ball; later frames neither overturn it nor move
  // levelTime_.
  if (result_ != AttemptResult::None) return;
  // A win is decided first: a death after it does not count.
  if (player->HasWon) {
    result_ = AttemptResult::Won;
    if (const auto& manager = System::GameManager::Instance)
      levelTime_ = manager->FinishTime - manager->StartTime;
  } else if (player->IsDead) {
    result_ = AttemptResult::Lost;
  }
  if (result_ != AttemptResult::None) outcomeAt_ = now;
}

double GameSession::secondsSinceOutcome(engine::Engine& engine) const {
  return result_ == AttemptResult::None ? 0 : engine.clock().unscaledTime - outcomeAt_;
}

void GameSession::AddToReport(engine::OrderedJson& report) const {
  report["result"] = ResultName(result_);
  if (const auto& manager = System::GameManager::Instance) report["points"] = manager->Points;
  if (levelTime_) report["levelTime"] = *levelTime_;
  if (const auto& gui = GUI::Game::GameGUISystem::Instance) report["window"] = WindowName(gui->CurrentActiveWindow);
  else if (const auto& menu = GUI::Menu::MenuSystem::Instance) report["window"] = GUI::Menu::WindowName(menu->CurrentActiveWindow);
  // Written as null first, so the key is there even without a ball.
  report["ball"] = nullptr;
  if (const auto& ball = Player::PlayerController::Instance) {
    const engine::Vec3 p = ball->transform().position();
    const engine::Vec3 v = ball->body().velocity();
    report["ball"] = {{"position", {p.x, p.y, p.z}}, {"velocity", {v.x, v.y, v.z}}};
  }
  report["attempts"] = attempts_;
}

}  // namespace app
