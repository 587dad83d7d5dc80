/*
 * Arranges children by measuring them as one block, aligning that block inside the padding and
 * placing each child from the upper-left corner with y growing downward. SetLayout writes to the
 * children, while preferredSize only reads them and returns the block plus padding. The grid uses
 * one column rule for both, so measuring and placing agree. The fitter resizes its own object from
 * a group's or text's preferred size, and so depends on the children's sizes at the moment it
 * runs.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {
// 0, 0.5 or 1 across and down for an anchor.
Vec2 AnchorFractions(TextAnchor a) {
  // Relies on anchors being numbered row by row, three to a row: value 5 is column 2, row 1 and
  // gives {1, 0.5}. The division by 3 must stay an integer one.
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (auto* rt = ui::Find<RectTransform>(child->gameObject())) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, const Vec2& size) const {
  // With both anchors on the same point, sizeDelta is the child's full size.
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  child.sizeDelta = size;
  // The anchored position is that of the pivot, with y pointing up, hence the minus sign. A 100x40
  // child with a centred pivot at x 10, y 20 gets (60, -40).
  child.SetAnchoredPosition({x + child.pivot.x * size.x, -(y + (1 - child.pivot.y) * size.y)});
}

Vec2 LayoutGroup::AlignmentOffset(const Vec2& blockSize) const {
  const RectTransform* rt = ui::Find<RectTransform>(gameObject());
  if (!rt) return {0, 0};
  const Rect r = rt->rect();
  const Vec2 space{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  const Vec2 f = AnchorFractions(childAlignment);
  // A block larger than the space gets no offset, so it overflows to the right and bottom instead
  // of on both sides.
  return {std::max(0.0f, space.x - blockSize.x) * f.x, std::max(0.0f, space.y - blockSize.y) * f.y};
}

void VerticalLayoutGroup::SetLayout() {
  const RectTransform* self = ui::Find<RectTransform>(gameObject());
  if (!self) return;
  const float innerWidth = self->rect().width - padding.left - padding.right;
  const auto children = LayoutChildren();
  float blockWidth = 0, blockHeight = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Rect r = children[i]->rect();
    blockWidth = std::max(blockWidth, childForceExpandWidth ? innerWidth : r.width);
    // Spacing goes between children only: three of height 30 with spacing 5 make 100.
    blockHeight += r.height + (i > 0 ? spacing : 0);
  }
  const Vec2 offset = AlignmentOffset({blockWidth, blockHeight});
  const float fx = AnchorFractions(childAlignment).x;
  float y = padding.top + offset.y;
  for (RectTransform* child : children) {
    const Rect r = child->rect();
    const float w = childForceExpandWidth ? innerWidth : r.width;
    // Each child is aligned by its own width, so narrow and wide ones line up by the anchor; only
    // the vertical part of the block offset is used.
    const float x = padding.left + (childForceExpandWidth ? 0 : std::max(0.0f, innerWidth - w) * fx);
    Place(*child, x, y, {w, r.height});
    y += r.height + spacing;
  }
}

Vec2 VerticalLayoutGroup::preferredSize() const {
  float w = 0, h = 0;
  const auto children = LayoutChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    // These are the children's current sizes, so after a stretching layout the widths are the ones
    // the group gave them.
    const Rect r = children[i]->rect();
    w = std::max(w, r.width);
    h += r.height + (i > 0 ? spacing : 0);
  }
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

int GridLayoutGroup::ColumnCount(int children) const {
  const int count = std::max(constraintCount, 1);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return count;
    case Constraint::FixedRowCount:
      // Rounds up so that all children fit in the rows: 7 children in 3 rows need 3 columns.
      return std::max(1, (children + count - 1) / count);
    case Constraint::Flexible:
      break;
  }
  const RectTransform* self = ui::Find<RectTransform>(gameObject());
  const float inner = self ? self->rect().width - padding.left - padding.right : 0;
  const float step = cellSize.x + spacing.x;
  // A step of zero or less cannot be divided by, so all children go in one row.
  if (step <= 0) return std::max(children, 1);
  // The last column has no gap after it, so one spacing is added to the width: 320 inside with
  // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps rounding errors from
  // losing a column.
  return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)));
}

void GridLayoutGroup::SetLayout() {
  const auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const int columns = ColumnCount(n);
  // A single short row is measured by the cells it fills, so that it is aligned by what is seen.
  const int usedColumns = std::min(columns, n);
  const int rows = (n + columns - 1) / columns;
  const Vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  const Vec2 offset = AlignmentOffset(block);
  for (int i = 0; i < n; ++i) {
    const int col = i % columns, row = i / columns;
    Place(*children[static_cast<std::size_t>(i)], padding.left + offset.x + col * (cellSize.x + spacing.x),
          padding.top + offset.y + row * (cellSize.y + spacing.y), cellSize);
  }
}

Vec2 GridLayoutGroup::preferredSize() const {
  const int n = static_cast<int>(LayoutChildren().size());
  // Without children both counts are 0, which avoids dividing by zero and leaves just the padding.
  const int columns = n == 0 ? 0 : std::min(ColumnCount(n), n);
  const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
  const float w = columns * cellSize.x + std::max(columns - 1, 0) * spacing.x;
  const float h = rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void ContentSizeFitter::SetLayout() {
  auto* rt = ui::Find<RectTransform>(gameObject());
  if (!rt) return;
  Vec2 preferred{0, 0};
  // An active group takes precedence over a text on the same object; a disabled one is passed
  // over.
  if (auto* group = ui::Find<LayoutGroup>(gameObject()); group && group->IsActiveAndEnabled()) {
    preferred = group->preferredSize();
  } else if (auto* text = gameObject().GetComponent<Text>()) {
    preferred = {text->preferredWidth(), 0};
    // The width is applied before the height is asked for, because wrapped text grows taller as it
    // gets narrower.
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    preferred.y = text->preferredHeight();
  } else {
    return;
  }
  if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace engine
