#include "engine/ui/Navigation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

const Color kRingInk = Color::FromBytes(27, 51, 80);

// Shown: every canvas between the selectable and its root canvas is enabled.
bool OnShownCanvas(const Selectable& s, const Canvas& root) {
  // The walk tests the root as well, and reaching the top without meeting the root counts as not
  // shown.
  for (const Transform* t = &s.transform(); t; t = t->parent()) {
    if (const Canvas* c = ui::Find<Canvas>(t->gameObject()); c && !c->enabled()) return false;
    if (t == &root.transform()) return true;
  }
  return false;
}

// The selectables the focus may reach on a canvas, in hierarchy order.
void Reachable(const Canvas& canvas, std::vector<Selectable*>& out) {
  // Which selectables lie on active objects changes only with the hierarchy.
  Canvas::SelectableList& found = canvas.selectableList();
  World::RefreshOnHierarchyChange(found.hierarchy, [&] {
    found.all.clear();
    ui::ForEachInChildren<Selectable>(canvas.gameObject(), false, [&](Selectable& s) { found.all.push_back(&s); });
  });
  out.clear();
  // These conditions can change while the hierarchy stays the same, so they are tested on every
  // call and not kept in the cached list.
  for (Selectable* s : found.all)
    if (s->navigation == Selectable::Navigation::Automatic && s->IsInteractable() && OnShownCanvas(*s, canvas))
      out.push_back(s);
}

Rect ScreenRectOf(const Selectable& s) { return RectTransform::FrameOf(s.transform()).screenRect(); }

// The nearest selectable whose centre lies in a direction; a step sideways counts twice, so
// the next one in a column beats a nearer one off to the side.
Selectable* InDirection(const std::vector<Selectable*>& all, const Selectable& from, const Vec2& dir) {
  const Vec2 origin = ScreenRectOf(from).center();
  Selectable* best = nullptr;
  float bestCost = 0;
  for (Selectable* s : all) {
    if (s == &from) continue;
    const Vec2 d = ScreenRectOf(*s).center() - origin;
    const float ahead = glm::dot(d, dir);
    // Anything level with the origin or behind it is no candidate, so a move can find nothing.
    if (ahead <= 0) continue;
    // The second vector is the direction turned by a right angle. Going up, an offset of (10, 60)
    // costs 60 + 20 = 80 and beats (40, 30) at 30 + 80 = 110, though the latter is closer.
    const float cost = ahead + 2 * std::abs(glm::dot(d, Vec2(-dir.y, dir.x)));
    // The strict comparison lets the earlier one in hierarchy order win a tie.
    if (!best || cost < bestCost) best = s, bestCost = cost;
  }
  return best;
}

// Falls back to the first selectable of another kind, and to null when the list is empty.
Selectable* FirstButton(const std::vector<Selectable*>& all) {
  for (Selectable* s : all)
    if (dynamic_cast<Button*>(s)) return s;
  return all.empty() ? nullptr : all.front();
}

// Moves a scroll list's content so that the selectable lies inside its viewport.
void ScrollIntoView(const Selectable& s) {
  // Only the nearest usable list is scrolled; lists further out stay as they are.
  for (const Transform* t = s.transform().parent(); t; t = t->parent()) {
    auto* list = t->gameObject().GetComponent<ScrollRect>();
    if (!list || !list->enabled() || !list->content || !list->viewRect()) continue;
    const Rect view = list->viewRect()->GetWorldRect();
    const Rect r = ScreenRectOf(s);
    Vec2 shift{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? list->horizontal : list->vertical)) continue;
      const float lo = r.min()[axis], hi = r.max()[axis];
      if (hi > view.max()[axis]) shift[axis] = view.max()[axis] - hi;
      // The lower edge is tested last, with the first shift counted in, so it wins when the item
      // is larger than the view. In a view from 0 to 100, an item from 50 to 200 is first shifted
      // by -100, then corrected to -50, and ends at 0 to 150.
      if (lo + shift[axis] < view.min()[axis]) shift[axis] = view.min()[axis] - lo;
    }
    if (shift == Vec2(0, 0)) return;
    RectTransform& content = *list->content;
    const Transform* parent = content.transform().parent();
    const Vec2 scale = parent ? RectTransform::FrameOf(*parent).scale : Vec2(1, 1);
    // The shift is in screen pixels but the position is in the parent's units: 30 pixels under a
    // scale of 2 move the content by 15.
    content.SetAnchoredPosition(content.anchoredPosition() + shift / scale);
    list->StopMovement();
    list->ClampContent();
    return;
  }
}

Vec2 PressedDirection() {
  auto down = [](KeyCode key, GamepadButton pad) { return Input::GetKeyDown(key) || Input::GetGamepadButtonDown(pad); };
  // The first match wins, so two keys pressed in one frame never give a diagonal.
  if (down(KeyCode::UpArrow, GamepadButton::DpadUp)) return {0, 1};
  if (down(KeyCode::DownArrow, GamepadButton::DpadDown)) return {0, -1};
  if (down(KeyCode::LeftArrow, GamepadButton::DpadLeft)) return {-1, 0};
  if (down(KeyCode::RightArrow, GamepadButton::DpadRight)) return {1, 0};
  return {0, 0};
}

// One step of a tenth of the range (or 1 in whole numbers), landing on the step grid from the
// minimum: the value is worked out from the step count, so ten steps add up to no float drift.
void Nudge(Slider& slider, float sign) {
  if (slider.wholeNumbers()) {
    slider.SetValue(slider.value() + sign);
    return;
  }
  constexpr float kSteps = 10;
  const float lo = slider.minValue(), range = slider.maxValue() - lo;
  if (range <= 0) return;
  const float steps = std::round((slider.value() - lo) / range * kSteps) + sign;
  slider.SetValue(lo + range * steps / kSteps);
}

}  // namespace

void UiNavigation::Update() {
  std::vector<Canvas*>& canvases = canvases_;
  std::vector<Selectable*>& reachable = reachable_;
  Canvas::ActiveRootCanvases(canvases);
  Canvas* scope = nullptr;
  std::size_t scopeIndex = 0;
  for (std::size_t i = canvases.size(); i-- > 0 && !scope;) {
    Reachable(*canvases[i], reachable);
    if (!reachable.empty()) scope = canvases[i], scopeIndex = i;
  }
  // A cover above the window takes the keys away from it, as it takes the pointer.
  if (scope) {
    const Vec2 centre = Canvas::ScreenSize() * 0.5f;
    if (const Graphic* hit = ui::RaycastCanvases(canvases, centre); hit && hit->canvas()) {
      const Canvas* over = &hit->canvas()->rootCanvas();
      const auto at = std::find(canvases.begin(), canvases.end(), over);
      if (at != canvases.end() && static_cast<std::size_t>(at - canvases.begin()) > scopeIndex) scope = nullptr;
    }
  }
  if (!scope) {
    scope_.Reset();
    Focus(nullptr);
    return;
  }
  const bool opened = scope_.Get() != scope;
  scope_ = scope;
  Selectable* current = focused_.Get();
  if (opened || std::find(reachable.begin(), reachable.end(), current) == reachable.end()) {
    Selectable* first = scope->firstSelected.Get();
    const bool reachableFirst = std::find(reachable.begin(), reachable.end(), first) != reachable.end();
    Focus(reachableFirst ? first : FirstButton(reachable));
    current = focused_.Get();
  }

  const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  const Vec2 dir = PressedDirection();
  const bool tab = Input::GetKeyDown(KeyCode::Tab);
  const bool submit = Input::GetActionDown(InputAction::Press);
  if (dir == Vec2(0, 0) && !tab && !submit) return;
  // Up and down with nothing to go to that way scroll the window's list (a text to read).
  if (current && dir.y != 0 && !dynamic_cast<Slider*>(current) && !InDirection(reachable, *current, dir))
    if (auto* list = scope->gameObject().GetComponentInChildren<ScrollRect>()) {
      list->ScrollLines(dir.y);
      return;
    }
  const bool wasVisible = visible_;
  ShowFocus(true);
  if (!wasVisible && !submit) return;  // the first key shows where the focus is

  if (tab) {
    const auto at = std::find(reachable.begin(), reachable.end(), current) - reachable.begin();
    const auto n = static_cast<std::ptrdiff_t>(reachable.size());
    Focus(reachable[static_cast<std::size_t>(((at + (shift ? -1 : 1)) % n + n) % n)]);
  } else if (dir != Vec2(0, 0)) {
    auto* slider = dynamic_cast<Slider*>(current);
    if (slider && dir.y == 0) Nudge(*slider, dir.x);
    else if (Selectable* next = InDirection(reachable, *current, dir)) Focus(next);
  } else if (auto* button = dynamic_cast<Button*>(current)) {
    button->Press();
  }
  if (focused_) ScrollIntoView(*focused_);
}

void UiNavigation::Focus(Selectable* next) {
  if (focused_.Get() == next) return;
  if (Selectable* old = focused_.Get()) old->SetFocused(false);
  focused_ = next;
  // The new target is told the current visibility, so focus that moves while hidden shows no
  // highlight.
  if (next) next->SetFocused(visible_);
}

void UiNavigation::ShowFocus(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (Selectable* s = focused_.Get()) s->SetFocused(visible);
}

void UiNavigation::PointerPressed() { ShowFocus(false); }

void UiNavigation::PaintFocus(Overlay& overlay, const Canvas& painted) const {
  // This test also guarantees that a focused object exists, which the dereference below needs.
  if (!focusVisible() || scope_.Get() != &painted) return;
  const Rect r = ScreenRectOf(*focused_);
  const Vec2 screen = Canvas::ScreenSize();
  // A 1080 pixel short side gives 5.4, rounded to 5; small screens keep at least 3.
  const float line = std::max(3.0f, std::round(0.005f * std::min(screen.x, screen.y)));
  // An ink ring with a white rim outside it reads on light panels and on dark dims alike.
  for (const auto& [width, color] : {std::pair{line * 2, Color::White()}, std::pair{line, kRingInk}}) {
    // Both rings start at the same gap, and the wider white one is drawn first. With a line of 5,
    // white spans 5 to 15 pixels from the widget and ink then covers 5 to 10, leaving the outer
    // half white.
    const float gap = line;
    const Rect o{r.x - gap - width, r.y - gap - width, r.width + 2 * (gap + width), r.height + 2 * (gap + width)};
    overlay.AddQuad({o.x, o.y, o.width, width}, color);
    overlay.AddQuad({o.x, o.yMax() - width, o.width, width}, color);
    // The upright bars leave out the corners, which the horizontal bars have already filled.
    overlay.AddQuad({o.x, o.y + width, width, o.height - 2 * width}, color);
    overlay.AddQuad({o.xMax() - width, o.y + width, width, o.height - 2 * width}, color);
  }
}

}  // namespace engine
