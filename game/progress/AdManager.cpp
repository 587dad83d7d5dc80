/*
 * Passes advertisement requests to the platform's service and does nothing when there is no
 * service.
 */
#include "game/progress/AdManager.h"

#include <cstdlib>

#include "engine/platform/Advertising.h"

namespace System {

const std::map<AdType, std::string> AdManager::_adDictionary = {
    {AdType::Video, "video"},
    {AdType::RewardedVideo, "rewardedVideo"},
};

std::string AdManager::PlaystoreId() {
  // An environment variable that is set but empty counts as unset.
  if (const char* id = std::getenv("FERROLUNE_AD_GAME_ID"); id && *id) return id;
  return FERROLUNE_AD_GAME_ID;
}

void AdManager::Initialize() {
  if (auto* service = engine::Advertising::Current()) service->Initialize(PlaystoreId(), true);
}

void AdManager::PlayAd(AdType adType) {
  auto* service = engine::Advertising::Current();
  // at() throws for a missing key, so a new AdType needs an entry in _adDictionary.
  const std::string& placement = _adDictionary.at(adType);
  if (service && service->IsReady(placement)) service->Show(placement);
}

}  // namespace System
