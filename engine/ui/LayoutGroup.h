#pragma once
// Layout of an object's active children: a vertical stack or a grid of cells. The UI module
// lays out every frame before routing pointers and before drawing, so children instantiated
// at run time (level-select buttons) take their places in the same frame. Laid-out children
// are anchored to the group's upper-left corner.

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void Describe(RecordFields<RectOffset>& f) {
    f.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
  }
};

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now.
  virtual void SetLayout() = 0;
  // The size the children need, padding included, in canvas units.
  virtual Vec2 preferredSize() const = 0;

 protected:
  // Active children that have a RectTransform, in hierarchy order.
  std::vector<RectTransform*> LayoutChildren() const;
  // Puts a child's upper-left corner at (x, y) below the group's upper-left corner.
  void Place(RectTransform& child, float x, float y, const Vec2& size) const;
  // How far a block of that size moves right and down inside the space left by padding.
  Vec2 AlignmentOffset(const Vec2& blockSize) const;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Stretch every child to the group's inner width.
  bool childForceExpandWidth = true;

  void SetLayout() override;
  Vec2 preferredSize() const override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Columns for a number of children at the current width.
  int ColumnCount(int children) const;
  void SetLayout() override;
  Vec2 preferredSize() const override;
};

// Sizes its object to the preferred size of its layout group (or text) on the chosen axes.
class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
};

// Clips the drawing and the pointer hits of its object's subtree to its rectangle.
class RectMask2D : public Behaviour {};

}  // namespace engine
