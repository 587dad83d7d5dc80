#pragma once
// The rectangle of a UI object, next to its Transform. The anchored position is the
// Transform's local position (x, y): the pivot's offset from the anchor reference point in
// the parent's rectangle. The Transform's local scale scales the rectangle about its pivot.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  // Fractions of the parent's rectangle; equal anchors keep a fixed size.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Size beyond the distance between the anchors, in canvas units.
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(const Vec2& position);  // keeps the local z

  // The local rectangle: lower-left corner at -pivot * size, in canvas units.
  Rect rect() const;
  // Sets the size along one axis by changing sizeDelta, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(const Vec2& size);

  // The rectangle on the screen, in pixels (origin lower left), scales included.
  Rect GetWorldRect() const;
  // The pivot's position on the screen, in pixels: the same space as touch positions.
  Vec2 screenPosition() const;
  void SetScreenPosition(const Vec2& position);
  bool ContainsScreenPoint(const Vec2& position) const { return GetWorldRect().Contains(position); }

  // How this object's local space maps to the screen.
  UiFrame frame() const;

  // The frame of an object given its parent's frame. Objects without a RectTransform fill
  // their parent (stretched anchors, no size delta).
  static UiFrame ChildFrame(const UiFrame& parent, const Transform& child);
  // The same with the child's RectTransform (or null) already found.
  static UiFrame ChildFrame(const UiFrame& parent, const Transform& child, const RectTransform* rect);
  // The frame of any object: under its canvas, or the whole screen when it has none.
  static UiFrame FrameOf(const Transform& t);
};

}  // namespace engine
