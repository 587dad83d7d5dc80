#pragma once
// The HUD's count of the level's gems and its clock: gems collected out of those the level
// had when the attempt began, and the time since the attempt began (paused time counts, so the
// pause window shows the clock running too). The clock stops when the attempt is won or lost.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Player {
class PlayerController;
}

namespace GUI::Game {

class HudStats : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> TextGems;
  engine::Ref<engine::Text> TextClock;
  engine::Ref<engine::Text> TextPauseClock;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

  // "3/12", or "3" in a level that starts without gems (they come later).
  static std::string GemsText(std::int32_t collected, std::int32_t total);
  // "0:07", "12:45", "1:02:03".
  static std::string ClockText(double seconds);

  std::int32_t collected() const { return _collected; }
  std::int32_t total() const { return _total; }

 private:
  engine::Ref<Player::PlayerController> _player;
  engine::Subscription _pointSubscription{};
  std::int32_t _collected = 0;
  std::int32_t _total = 0;
  double _stoppedAt = -1;  // seconds on the clock when the attempt ended
  // The texts as last made, and what they were made from: a frame that changes neither
  // formats nothing.
  long long _clockSeconds = -1;
  std::int32_t _gemsCollected = -1, _gemsTotal = -1;
  std::string _clockText, _gemsText;
};

}  // namespace GUI::Game
