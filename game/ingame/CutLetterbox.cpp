#include "game/ingame/CutLetterbox.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/EasingFunction.h"

namespace GUI::Game {

void CutLetterbox::Awake() {
  Instance = this;
  Place();
}

void CutLetterbox::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

void CutLetterbox::CutStarted() {
  if (CutLetterbox* bars = Instance.Get()) ++bars->_cuts;
}

void CutLetterbox::CutEnded() {
  if (CutLetterbox* bars = Instance.Get()) bars->_cuts = std::max(0, bars->_cuts - 1);
}

void CutLetterbox::Update() {
  const float goal = _cuts > 0 ? 1.0f : 0.0f;
  if (_shown == goal) return;
  const float step = engine::Time::unscaledDeltaTime() / std::max(SlideTime, 1e-3f);
  _shown = goal > _shown ? std::min(goal, _shown + step) : std::max(goal, _shown - step);
  Place();
}

void CutLetterbox::Place() {
  const float h = Height * Math::EasingFunction::Cubic::InOut(_shown);
  for (engine::RectTransform* bar : {BarTop.Get(), BarBottom.Get()})
    if (bar) {
      bar->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
      bar->gameObject().SetActive(h > 0);
    }
}

}  // namespace GUI::Game
