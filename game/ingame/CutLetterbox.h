#pragma once
// The bars of a camera cut: while a cut shows, a bar slides in from the top and one from the
// bottom of the screen, so the stopped ball and the flying view read as a cut; they slide out
// again when the cut ends (with reduced motion they fade in and out at their full height).
// Real time, so they move whatever the game's time scale.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace GUI::Game {

class CutLetterbox : public engine::Behaviour {
 public:
  static inline engine::Ref<CutLetterbox> Instance;

  engine::Ref<engine::RectTransform> BarTop;
  engine::Ref<engine::RectTransform> BarBottom;
  float Height = 172;       // canvas units of each bar, slid in: over the HUD's top row
  float SlideTime = 0.35f;  // seconds in, and out

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // A cut began or ended; cuts that overlap keep the bars in until the last one ends.
  static void CutStarted();
  static void CutEnded();

  // 0 out … 1 in.
  float shown() const { return _shown; }
  bool cutting() const { return _cuts > 0; }

 private:
  void Place();

  int _cuts = 0;
  float _shown = 0;
  std::vector<float> _restAlpha;  // each bar's own opacity, top then bottom
};

}  // namespace GUI::Game
