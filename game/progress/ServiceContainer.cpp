#include "game/progress/ServiceContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "game/progress/AdManager.h"
#include "game/progress/SaturatingAdd.h"
#include "game/progress/SaveData.h"

namespace System {

void ServiceContainer::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(gameObject());
  } else {
    Instance = this;
  }
  engine::DontDestroyOnLoad(gameObject());
  // Also from a copy that is on its way out: every menu load initialises the service again.
  AdManager::Initialize();
}

void ServiceContainer::IncreaseAd(SaveData& saveData) {
  AdCount = SaturatingAdd(AdCount, 1);
  saveData.AdCount = AdCount;
  if (AdCount % SHOW_AT == 0) {
    AdManager::PlayAd(AdType::Video);
    saveData.MaxShownAdCount = SaturatingAdd(saveData.MaxShownAdCount, 1);
  }
}

}  // namespace System
