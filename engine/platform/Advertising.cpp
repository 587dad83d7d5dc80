/*
 * Simulates adverts with a placement name and a deadline: Show sets both if IsReady agrees, and
 * EndFrame clears the name once the deadline passes. A non-empty name means a card is up, which
 * blocks the next Show.
 */
#include "engine/platform/Advertising.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

bool KnownPlacement(std::string_view placement) { return placement == "video" || placement == "rewardedVideo"; }

}  // namespace

Advertising* Advertising::Current() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindModule<Advertising>() : nullptr;
}

void Advertising::Initialize(std::string gameId, bool testMode) {
  gameId_ = std::move(gameId);
  testMode_ = testMode;
  initialized_ = true;
  ++initializeCount_;
}

bool Advertising::IsReady(std::string_view placement) const {
  return initialized_ && available_ && !isShowing() && KnownPlacement(placement);
}

void Advertising::Show(std::string_view placement) {
  if (!IsReady(placement)) return;
  showing_ = placement;
  // Unscaled time lets the card run out even while game time is paused.
  showingUntil_ = Time::unscaledTime() + kCardSeconds;
  ++shownCount_;
}

void Advertising::EndFrame() {
  if (isShowing() && Time::unscaledTime() >= showingUntil_) showing_.clear();
}

}  // namespace engine
