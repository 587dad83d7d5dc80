#pragma once
// Keyboard and gamepad use of the UI. The focus lives in the topmost shown canvas that has
// interactable selectables (a window opened over another takes it), unless a canvas above
// that one catches the pointer at the screen's centre (the loading cover, an advert card).
// Whenever a canvas takes the focus, it starts on that canvas's first button (or on the one
// the canvas names as firstSelected). The arrow keys
// and the d-pad move it to the nearest selectable in their direction, Tab and Shift+Tab
// through the hierarchy order; Enter, Space and the gamepad's A press the focused button;
// left and right move a focused slider by a step (one in whole-number mode, else a tenth of
// its range). A focus inside a scroll list is scrolled into view.
//
// The focus shows (a ring around it, and the highlighted tint) once a key or a pad button has
// moved or used it, and hides again when a pointer goes down, so touch players never see it.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class Overlay;
class Selectable;

class UiNavigation {
 public:
  // Once per frame, after the pointers: follows the shown windows and takes the keys.
  void Update();
  // Draws the focus ring when `painted` is the canvas holding the focus.
  void PaintFocus(Overlay& overlay, const Canvas& painted) const;
  void PointerPressed();

  Selectable* focused() const { return focused_.Get(); }
  bool focusVisible() const { return visible_ && focused_; }

 private:
  void Focus(Selectable* next);
  void ShowFocus(bool visible);

  Ref<Selectable> focused_;
  Ref<Canvas> scope_;
  bool visible_ = false;
  // Filled by each Update; kept so a frame allocates nothing.
  std::vector<Canvas*> canvases_;
  std::vector<Selectable*> reachable_;
};

}  // namespace engine
