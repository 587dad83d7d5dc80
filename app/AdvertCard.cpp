/*
 * Each frame's end copies the advertising module's showing state onto a single card, instantiated
 * the first time an advert shows and reused afterwards. The panel's test mark is set before the
 * card is switched on.
 */
#include "app/AdvertCard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/platform/Advertising.h"

namespace app {

void AdvertCard::EndFrame() {
  const auto* adverts = engine::Advertising::Current();
  const bool showing = adverts && adverts->isShowing();
  if (!card_) {
    if (!showing) return;
    auto prefab = engine_.resources().Load<engine::Prefab>("prefabs/AdvertCard.prefab");
    engine::GameObject& card = engine::Instantiate(*prefab);
    engine::DontDestroyOnLoad(card);
    card_ = card;
  }
  if (showing)
    if (auto* panel = card_->transform().Find("Panel"))
      if (auto* mark = panel->Find("TestMode")) mark->gameObject().SetActive(adverts->testMode());
  // Also hides the card when no advertising module is current, since showing is then false.
  if (card_->activeSelf() != showing) card_->SetActive(showing);
}

}  // namespace app
