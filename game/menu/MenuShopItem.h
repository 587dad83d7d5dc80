#pragma once
// Added by the shop to every item panel it creates, so that the panel knows its skin.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "game/progress/PlayerSkin.h"

namespace GUI::Menu {

class MenuShopItem : public engine::Behaviour {
 public:
  std::int32_t Index = 0;
  std::shared_ptr<Player::PlayerSkin> Object;
};

}  // namespace GUI::Menu
