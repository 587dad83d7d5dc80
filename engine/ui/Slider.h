#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a handle, set by
// code or by pressing and dragging. The value is always clamped (and rounded in whole-number
// mode); onValueChanged fires only when the value actually changes.

#include "engine/core/EventList.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Registry;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  EventList<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // Changing the range or the mode re-clamps the value (and notifies if it changes).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);

  float value() const { return Clamped(value_); }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as 0 … 1 of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  bool HandlesDrag() const override { return true; }
  void Awake() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  friend void RegisterUiTypes(Registry&);
  void Set(float v, bool notify);
  float Clamped(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const Vec2& screenPosition);
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  int AxisIndex() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace engine
