#pragma once
// The front of the advertising service: initialise once per container, show a placement when
// the service has it ready.

#include <map>
#include <string>

#include "game/progress/AdType.h"

namespace System {

class AdManager {
 public:
  AdManager() = delete;

  static void Initialize();
  static void PlayAd(AdType adType);

  // The service's game identifier: the build setting FERROLUNE_AD_GAME_ID, which the
  // environment variable of the same name overrides.
  static std::string PlaystoreId();

 private:
  static const std::map<AdType, std::string> _adDictionary;
};

}  // namespace System
