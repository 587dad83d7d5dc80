/*
 * Works out where UI rectangles land on the screen by walking the Transform chain. FrameOf climbs
 * to the nearest canvas root, or to the screen frame when there is none, and ChildFrame then
 * applies one level of anchors, pivot, size delta, position and scale on the way back down. No
 * frame is stored here, so a query costs a walk up the parents and reflects the fields as they are
 * now. The setters run the same arithmetic backwards, leaving the anchors alone.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {
Vec2 ParentSize(const Transform& t) {
  if (const Transform* p = t.parent()) return RectTransform::FrameOf(*p).rect.size();
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

Vec2 RectTransform::anchoredPosition() const {
  const Vec3& p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
  const Vec3& p = transform().localPosition();
  if (p.x == position.x && p.y == position.y) return;
  transform().SetLocalPosition({position.x, position.y, p.z});
}

Rect RectTransform::rect() const { return frame().rect; }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const Vec2 parent = ParentSize(transform());
  // Solves the size formula of ChildFrame for sizeDelta: anchors 0 and 1 in a parent 400 wide,
  // asked for 300, give -100.
  sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parent[i];
}

void RectTransform::SetSize(const Vec2& size) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

Rect RectTransform::GetWorldRect() const { return frame().screenRect(); }

Vec2 RectTransform::screenPosition() const { return frame().origin; }

void RectTransform::SetScreenPosition(const Vec2& position) {
  const Transform& t = transform();
  if (Canvas::IsCanvasRoot(t)) return;  // a root canvas always covers the screen
  const UiFrame parent = t.parent() ? FrameOf(*t.parent()) : Canvas::ScreenFrame();
  const UiFrame current = ChildFrame(parent, t);
  // Move by the difference in the parent's local units, so anchors stay as they are.
  const Vec2 delta = parent.ToLocal(position) - parent.ToLocal(current.origin);
  SetAnchoredPosition(anchoredPosition() + delta);
}

UiFrame RectTransform::frame() const { return FrameOf(transform()); }

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const Transform& child) {
  return ChildFrame(parent, child, ui::Find<RectTransform>(child.gameObject()));
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const Transform& child, const RectTransform* rt) {
  // Objects without a RectTransform stretch over their parent.
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
  if (rt) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivot = rt->pivot;
    sizeDelta = rt->sizeDelta;
  }
  const Vec2 parentSize = parent.rect.size();
  const Vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  // The reference point lies between the anchors at the pivot's fraction: parent from -200 to 200,
  // anchors 0.25 and 0.75, pivot 0.5 give 0.
  const Vec2 anchorRef = parent.rect.min() + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
  const Vec3& lp = child.localPosition();
  const Vec3& ls = child.localScale();
  UiFrame f;
  f.origin = parent.ToScreen(anchorRef + Vec2(lp.x, lp.y));
  f.scale = parent.scale * Vec2(ls.x, ls.y);
  // Puts the pivot at local (0, 0): size 100 with pivot 0.5 spans -50 to 50.
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return f;
}

UiFrame RectTransform::FrameOf(const Transform& t) {
  // Must come first: a canvas root supplies its own frame and ends the recursion.
  if (Canvas::IsCanvasRoot(t)) return ui::Find<Canvas>(t.gameObject())->frame();
  const UiFrame parent = t.parent() ? FrameOf(*t.parent()) : Canvas::ScreenFrame();
  return ChildFrame(parent, t);
}

}  // namespace engine
