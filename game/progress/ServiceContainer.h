#pragma once
// Counts won levels across runs and asks for a video advert at every fourth one.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace System {

struct SaveData;

class ServiceContainer : public engine::Behaviour {
 public:
  static constexpr std::int32_t SHOW_AT = 4;

  static inline engine::Ref<ServiceContainer> Instance;
  static inline std::int32_t AdCount = 0;

  void Awake() override;
  void IncreaseAd(SaveData& saveData);
};

}  // namespace System
