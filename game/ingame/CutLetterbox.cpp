/*
 * Counts the cuts in progress and moves one progress value between 0 and 1 towards in or out each
 * frame. Place turns that value into the height and opacity of both bars. The static calls reach
 * the current instance and do nothing when there is none.
 */
#include "game/ingame/CutLetterbox.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/AccessibilityPrefs.h"
#include "game/foundation/EasingFunction.h"

namespace GUI::Game {

void CutLetterbox::Awake() {
  Instance = this;
  for (engine::RectTransform* bar : {BarTop.Get(), BarBottom.Get()}) {
    // Read before Place first overwrites the opacity. A missing bar still adds an entry, so the
    // indices match in Place.
    auto* look = bar ? bar->gameObject().GetComponent<engine::Image>() : nullptr;
    _restAlpha.push_back(look ? look->color.a : 1.0f);
  }
  Place();
}

void CutLetterbox::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

void CutLetterbox::CutStarted() {
  if (CutLetterbox* bars = Instance.Get()) ++bars->_cuts;
}

void CutLetterbox::CutEnded() {
  // The floor at 0 keeps an unmatched end from cancelling out the next start.
  if (CutLetterbox* bars = Instance.Get()) bars->_cuts = std::max(0, bars->_cuts - 1);
}

void CutLetterbox::Update() {
  const float goal = _cuts > 0 ? 1.0f : 0.0f;
  if (_shown == goal) return;
  const float step = engine::Time::unscaledDeltaTime() / std::max(SlideTime, 1e-3f);
  // Clamping lands exactly on the goal, which the equality test above relies on to stop. At 0.35
  // s, a 0.07 s frame moves 0.2.
  _shown = goal > _shown ? std::min(goal, _shown + step) : std::max(goal, _shown - step);
  Place();
}

void CutLetterbox::Place() {
  const float eased = Math::EasingFunction::Cubic::InOut(_shown);
  // With reduced motion the bars stand at their full height and fade in and out instead.
  const bool still = Accessibility::ReducedMotion();
  const float h = still ? (_shown > 0 ? Height : 0.0f) : Height * eased;
  std::size_t i = 0;
  for (engine::RectTransform* bar : {BarTop.Get(), BarBottom.Get()}) {
    const float rest = i < _restAlpha.size() ? _restAlpha[i] : 1.0f;
    ++i;
    if (!bar) continue;
    bar->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
    bar->gameObject().SetActive(h > 0);
    // Without reduced motion the full opacity is written back, so a fade left halfway by a changed
    // setting does not stick.
    if (auto* look = bar->gameObject().GetComponent<engine::Image>()) look->color.a = still ? rest * eased : rest;
  }
}

}  // namespace GUI::Game
