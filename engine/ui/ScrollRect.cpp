/*
 * Scrolls a content rectangle behind a viewport, working in screen pixels throughout. Drag events
 * place the content directly from where the press began, while LateUpdate handles the wheel,
 * measures the drag's speed and lets the content coast on it after release. Drags, wheel steps and
 * the frame update end in ClampContent, which pulls the content back to the viewport's edges. The
 * normalized positions are worked out from the two rectangles on demand, not stored.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {
float Get(const Rect& r, int axis, bool max) {
  return axis == 0 ? (max ? r.xMax() : r.xMin()) : (max ? r.yMax() : r.yMin());
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return ui::Find<RectTransform>(gameObject());
}

void ScrollRect::ClampContent() {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v || movementType != MovementType::Clamped) return;
  const Rect cr = c->GetWorldRect(), vr = v->GetWorldRect();
  Vec2 offset{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    const float cMin = Get(cr, axis, false), cMax = Get(cr, axis, true);
    const float vMin = Get(vr, axis, false), vMax = Get(vr, axis, true);
    // Content that fits has one resting place per axis: 140 high with its top at 140 in a view
    // from 0 to 200 moves up by 60. Longer content can leave a gap at one end only, so a single
    // correction is enough.
    if (cMax - cMin <= vMax - vMin) {
      offset[axis] = axis == 0 ? vMin - cMin : vMax - cMax;  // short content sticks to the left or top
    } else if (cMin > vMin) {
      offset[axis] = vMin - cMin;
    } else if (cMax < vMax) {
      offset[axis] = vMax - cMax;
    }
  }
  if (offset.x != 0 || offset.y != 0) {
    c->SetScreenPosition(c->screenPosition() + offset);
    // Stops the coasting on a corrected axis, or inertia would push against the edge again next
    // frame.
    if (offset.x != 0) velocity.x = 0;
    if (offset.y != 0) velocity.y = 0;
  }
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c) return;
  dragging_ = true;
  pointerStart_ = e.pressPosition;  // the content follows the finger from where it went down
  contentStart_ = c->screenPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c || !dragging_) return;
  Vec2 move = e.position - pointerStart_;
  if (!horizontal) move.x = 0;
  if (!vertical) move.y = 0;
  // Placed from the drag's start, not step by step, so after a pull past the end the content stays
  // put until the finger has come back by the excess.
  c->SetScreenPosition(contentStart_ + move);
  ClampContent();
}

void ScrollRect::ScrollLines(float lines) {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v || !vertical || lines == 0) return;
  StopMovement();
  // Screen y grows upwards, so lowering the content reveals its top. With a step of 0.15 and a
  // view 400 pixels high, one line is 60 pixels.
  c->SetScreenPosition(c->screenPosition() - Vec2(0, lines * wheelStep * v->GetWorldRect().height));
  ClampContent();
}

bool ScrollRect::UnderPointer(const Vec2& position) const {
  RectTransform* v = viewRect();
  if (!v || !v->ContainsScreenPoint(position)) return false;
  const Graphic* hit = ui::RaycastCanvases(Canvas::ActiveRootCanvases(), position);
  // Over the list's own empty space nothing may be hit; over a window above it something is.
  return !hit || hit->transform().IsChildOf(transform());
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  if (const Vec2 wheel = Input::mouseScrollDelta(); wheel.y != 0 && !dragging_ && UnderPointer(Input::mousePosition()))
    ScrollLines(wheel.y);
  const float dt = Time::unscaledDeltaTime();
  if (dt > 0) {
    const Vec2 now = c->screenPosition();
    if (dragging_) {
      // Blends in the newest speed by ten times dt: 0.2 of it for a 0.02 s frame, all of it from
      // 0.1 s up. The first frame has no earlier position to measure from.
      if (hasPrevious_) velocity = glm::mix(velocity, (now - previousContent_) / dt, std::min(dt * 10, 1.0f));
    } else if (inertia && (std::abs(velocity.x) > 1 || std::abs(velocity.y) > 1)) {
      Vec2 step = velocity * dt;
      if (!horizontal) step.x = 0;
      if (!vertical) step.y = 0;
      c->SetScreenPosition(now + step);
      // The power of dt makes the slowdown independent of frame rate: two half-second frames at
      // 0.135 leave the same speed as a single one-second frame.
      velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    } else {
      velocity = {0, 0};
    }
  }
  ClampContent();
  // Taken after the clamp, so the next measured speed starts from where the content really ended
  // up.
  previousContent_ = c->screenPosition();
  hasPrevious_ = true;
}

float ScrollRect::NormalizedPosition(int axis) const {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v) return 0;
  const Rect cr = c->GetWorldRect(), vr = v->GetWorldRect();
  const float spare = (Get(cr, axis, true) - Get(cr, axis, false)) - (Get(vr, axis, true) - Get(vr, axis, false));
  // Matches where ClampContent rests short content: the left end or the top.
  if (spare <= 0) return axis == 0 ? 0.0f : 1.0f;
  return std::clamp((Get(vr, axis, false) - Get(cr, axis, false)) / spare, 0.0f, 1.0f);
}

void ScrollRect::SetNormalizedPosition(int axis, float n) {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v || std::isnan(n)) return;
  const Rect cr = c->GetWorldRect(), vr = v->GetWorldRect();
  const float spare = (Get(cr, axis, true) - Get(cr, axis, false)) - (Get(vr, axis, true) - Get(vr, axis, false));
  if (spare <= 0) return;
  // Inverse of NormalizedPosition: for content 1000 high in a view 400 high, n = 0.25 puts the
  // content's lower edge 150 below the view's.
  const float wanted = Get(vr, axis, false) - std::clamp(n, 0.0f, 1.0f) * spare;
  Vec2 offset{0, 0};
  offset[axis] = wanted - Get(cr, axis, false);
  c->SetScreenPosition(c->screenPosition() + offset);
  velocity[axis] = 0;
}

float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float n) { SetNormalizedPosition(1, n); }
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float n) { SetNormalizedPosition(0, n); }

}  // namespace engine
