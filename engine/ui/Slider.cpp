/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and the handle. Changes
 * by code or pointer go through Set, which clamps, stores, updates the visuals and then notifies,
 * so listeners already see the new value. Pointer positions first become a fraction of the slide
 * area, then a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

float Slider::Clamped(float v) const {
  // Sorting the ends lets a range run backwards, such as minimum 10 and maximum 0.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  // With whole numbers in a range of 0 to 2.5, 2.5 rounds to 3 and comes back to 2.5.
  return std::clamp(v, lo, hi);  // rounding must not leave a fractional range
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  v = Clamped(v);
  // value() already clamps to the new range, so the raw field is compared too: with 8 stored and
  // the maximum lowered to 5, only value_ differs, and the change must still be stored and
  // notified.
  if (v == value() && v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  if (std::isnan(v) || v == minValue_) return;
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v) || v == maxValue_) return;
  maxValue_ = v;
  Set(value_, true);
  // Needed even when Set returns early: value 5 stays 5 as the maximum goes from 10 to 20, but the
  // handle moves from 0.5 to 0.25.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  if (v == wholeNumbers_) return;
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  if (std::isnan(n)) return;
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Awake() {
  Selectable::Awake();
  // Authored values arrive in file order: settle the value once the range is known.
  value_ = std::isnan(value_) ? Clamped(minValue_) : Clamped(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = AxisIndex();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // Reversed, the fill grows from the far end: 0.3 covers 0.7 to 1.
    fill->anchorMin[axis] = Reversed() ? 1 - n : 0;
    fill->anchorMax[axis] = Reversed() ? 1 : n;
  }
  if (RectTransform* handle = handleRect.Get()) {
    const float at = Reversed() ? 1 - n : n;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

void Slider::SetFromPointer(const Vec2& screenPosition) {
  // The handle (or fill) moves inside its parent: that is the slide area.
  RectTransform* area = nullptr;
  for (RectTransform* r : {handleRect.Get(), fillRect.Get()})
    if (r && r->transform().parent())
      if ((area = r->transform().parent()->gameObject().GetComponent<RectTransform>())) break;
  const Rect rect = area ? area->GetWorldRect() : RectTransform::FrameOf(transform()).screenRect();
  const int axis = AxisIndex();
  const float extent = axis == 0 ? rect.width : rect.height;
  if (extent <= 0) return;
  float n = ((axis == 0 ? screenPosition.x : screenPosition.y) - (axis == 0 ? rect.x : rect.y)) / extent;
  n = std::clamp(n, 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
