#pragma once
// A window: a record held by value in the controller of its scene, pointing at the canvas
// that shows or hides it and at the rectangle a slide moves (rest position: the origin).

#include "engine/core/Codec.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/gui/GUIAnimation.h"

namespace GUI {

class GUIBase {
 public:
  engine::Ref<engine::Canvas> CanvasObj;
  GUIAnimation Animation;
  engine::Ref<engine::RectTransform> Base;

  virtual ~GUIBase() = default;
  // Wires the window's buttons, fills its content and sets its back action; called once by
  // the owning controller when its scene starts.
  virtual void Initialize() = 0;

  // The three shared members, for the scene-file description of a concrete window.
  template <class Window>
  static void DescribeBase(engine::RecordFields<Window>& f) {
    f.Field("CanvasObj", static_cast<engine::Ref<engine::Canvas> Window::*>(&GUIBase::CanvasObj));
    f.Field("Animation", static_cast<GUIAnimation Window::*>(&GUIBase::Animation));
    f.Field("Base", static_cast<engine::Ref<engine::RectTransform> Window::*>(&GUIBase::Base));
  }

 protected:
  GUIBase() = default;
  GUIBase(const GUIBase&) = default;
  GUIBase& operator=(const GUIBase&) = default;
};

}  // namespace GUI
