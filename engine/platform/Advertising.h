#pragma once
// A local stand-in for an advertising network with video placements. Once initialised it is
// ready for its known placements, and showing one puts up a full-screen card for a few
// seconds of real time (marked as a test advert in test mode). The app draws the card.

#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"

namespace engine {

class Advertising : public EngineModule {
 public:
  static constexpr double kCardSeconds = 3.0;

  // The advertising module of the current engine, or null when the game runs without one.
  static Advertising* Current();

  void Initialize(std::string gameId, bool testMode);
  // Ready for "video" and "rewardedVideo" once initialised, while no card is up and adverts
  // are available.
  bool IsReady(std::string_view placement) const;
  // Puts up the card of a ready placement; does nothing otherwise.
  void Show(std::string_view placement);

  void EndFrame() override;

  bool isInitialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }
  int initializeCount() const { return initializeCount_; }
  int shownCount() const { return shownCount_; }
  bool isShowing() const { return !showing_.empty(); }
  const std::string& showingPlacement() const { return showing_; }

  // Whether the network has an advert to give (a stand-in for no fill).
  void SetAvailable(bool available) { available_ = available; }

 private:
  std::string gameId_;
  bool initialized_ = false;
  bool testMode_ = false;
  bool available_ = true;
  int initializeCount_ = 0;
  int shownCount_ = 0;
  std::string showing_;
  double showingUntil_ = 0;
};

}  // namespace engine
