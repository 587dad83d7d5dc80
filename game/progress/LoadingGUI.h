#pragma once
// The loading cover: a full-screen window with a progress bar and a progress text.

#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gui/GUIBase.h"

namespace System {

class LoadingGUI : public GUI::GUIBase {
 public:
  engine::Ref<engine::Slider> SliderLoadProgress;
  engine::Ref<engine::Text> TextLoadProgress;

  // Hidden, the bar at 0, no text.
  void Initialize() override;

  static void Describe(engine::RecordFields<LoadingGUI>& f) {
    DescribeBase(f);
    f.Field("SliderLoadProgress", &LoadingGUI::SliderLoadProgress);
    f.Field("TextLoadProgress", &LoadingGUI::TextLoadProgress);
  }
};

}  // namespace System
