#pragma once
// Base of everything a canvas draws: a colour, whether it catches the pointer, and a tint
// that selectables (buttons, sliders) fade towards.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Overlay;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  // Whether this graphic catches pointers (and hides what is below it from them).
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The canvas this graphic belongs to, or null.
  Canvas* canvas() const;

  // Fades the tint (multiplied into the colour when drawn) to target over duration seconds
  // of real time; 0 sets it at once.
  void CrossFadeColor(const Color& target, float duration);
  Color tint() const;
  // The colour drawn: colour times tint.
  Color drawColor() const;

  // Adds this graphic's draws for its place on the screen; canvasScale is the canvas's
  // scale factor (the frame's scale also holds the local scales).
  virtual void Paint(Overlay& overlay, const UiFrame& frame, float canvasScale) = 0;
  // Whether a screen point hits this graphic in that frame.
  virtual bool Raycast(const Vec2& screenPosition, const UiFrame& frame) const;

 private:
  Color tintFrom_ = Color::White();
  Color tintTo_ = Color::White();
  double tintStart_ = 0;
  float tintDuration_ = 0;
};

Color operator*(const Color& a, const Color& b);

}  // namespace engine
