#pragma once
// Draws the advertising stand-in's card: the card prefab, kept across scene loads, is shown
// while an advert plays and hidden again when it ends.

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class AdvertCard : public engine::EngineModule {
 public:
  explicit AdvertCard(engine::Engine& engine) : engine_(engine) {}

  // At the end of the frame: an advert shown in this frame is on screen from the next one.
  void EndFrame() override;

 private:
  engine::Engine& engine_;
  engine::Ref<engine::GameObject> card_;
};

}  // namespace app
