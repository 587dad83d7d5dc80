/*
 * Feeds the gem and clock labels from the player and the game manager. Start takes the gem total
 * and subscribes to the player's points; Update then works out the time and rebuilds a text only
 * when its whole second or its counts have changed. The listener captures this object, so
 * OnDestroy has to unsubscribe it.
 */
#include "game/ingame/HudStats.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Instantiate.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"

namespace GUI::Game {

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get(); t && t->text != text) t->text = text;
}

}  // namespace

std::string HudStats::GemsText(std::int32_t collected, std::int32_t total) {
  return total > 0 ? fmt::format("{}/{}", collected, total) : fmt::format("{}", collected);
}

std::string HudStats::ClockText(double seconds) {
  const auto s = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
  // 3723 seconds give 1:02:03; below an hour the minutes stay unpadded, so 7 seconds give 0:07.
  if (s >= 3600) return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
  return fmt::format("{}:{:02}", s / 60, s % 60);
}

void HudStats::Start() {
  // The digits come one by one as the clock runs: their glyphs are made at the first draw.
  for (const auto* label : {&TextGems, &TextClock, &TextPauseClock})
    if (engine::Text* t = label->Get()) t->prewarm = "0123456789:/";
  // Counted once, when the attempt begins: every gem the level holds now.
  _total = static_cast<std::int32_t>(engine::FindGameObjectsWithTag("Gem").size());
  _player = Player::PlayerController::Instance;
  if (_player)
    _pointSubscription = _player->OnReceivePoint.Subscribe([this](std::int32_t points) {
      // One event with positive points is one gem, whatever its value.
      if (points > 0) ++_collected;
    });
  Update();
}

void HudStats::OnDestroy() {
  if (_player) _player->OnReceivePoint.Unsubscribe(_pointSubscription);
}

void HudStats::Update() {
  const System::GameManager* manager = System::GameManager::Instance.Get();
  if (!manager) return;
  double seconds = engine::Time::Now() - manager->StartTime;
  if (const Player::PlayerController* ball = _player.Get()) {
    // A win takes its time from the manager, while a death latches the clock's reading once in
    // _stoppedAt, whose negative start value means still running.
    if (ball->HasWon) seconds = manager->FinishTime - manager->StartTime;
    else if (ball->IsDead && _stoppedAt < 0) _stoppedAt = seconds;
  }
  if (_stoppedAt >= 0) seconds = _stoppedAt;
  // The clock shows whole seconds.
  if (const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0))); whole != _clockSeconds) {
    _clockSeconds = whole;
    _clockText = ClockText(seconds);
  }
  SetText(TextClock, _clockText);
  SetText(TextPauseClock, _clockText);
  // Keeps the total from falling below the count: 13 collected where 12 were counted at the start
  // read 13/13.
  const std::int32_t total = std::max(_total, _collected);
  if (_collected != _gemsCollected || total != _gemsTotal) {
    _gemsCollected = _collected;
    _gemsTotal = total;
    _gemsText = GemsText(_collected, total);
  }
  SetText(TextGems, _gemsText);
}

}  // namespace GUI::Game
