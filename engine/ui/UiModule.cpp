/*
 * Drives the UI through each frame: BeginFrame lays out the canvases, then feeds touches, mouse
 * hover and focus navigation to the controls, and Paint, called back by the renderer, lays out
 * again and draws. Each touch has a PointerState from press to release; Down picks its press and
 * drag handlers by a hit test, and Move and Up keep talking to those two, wherever the pointer
 * goes. Callbacks given to the input and render modules reach this object through a weak pointer
 * to self_, so they do nothing once it is gone.
 */
#include "engine/ui/UiModule.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {

// The nearest enabled handler of a kind on the object or above it.
Component* FindHandler(GameObject* go, bool drag) {
  // Press and drag are searched separately, so a button inside a ScrollRect takes the press while
  // the ScrollRect above it, which refuses presses, takes the drag.
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (!(ui::PartsOf(*c) & ui::kPointerHandler)) continue;  // no cast for the rest
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (!h || !c->IsActiveAndEnabled()) continue;
      // Interactability is not checked here: a disabled button still takes the hit and keeps it
      // from handlers above.
      if (drag ? h->HandlesDrag() : h->HandlesPress()) return c.get();
    }
  }
  return nullptr;
}

PointerHandler* HandlerOf(const Ref<Component>& ref) {
  Component* c = ref.Get();
  return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

// Runs one handler call; an error in game code is reported and does not stop the frame.
template <class F>
void Deliver(const Ref<Component>& target, const char* hook, F&& call) {
  // A reference that yields no handler makes the delivery do nothing, so callers need not check.
  PointerHandler* h = HandlerOf(target);
  if (!h) return;
  try {
    call(*h);
  } catch (const std::exception& e) {
    // Looked up again, because the handler that threw may also have removed its own component.
    if (Component* c = target.Get()) World::ReportHookError(*c, hook, e);
  }
}

// A button is shown when every canvas above it is enabled.
bool OnShownCanvas(const Component& c) {
  bool any = false;
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (const Canvas* canvas = ui::Find<Canvas>(t->gameObject())) {
      if (!canvas->enabled()) return false;
      any = true;
    }
  // Without a canvas above it the component does not count as shown.
  return any;
}

// The module whose press hook is installed; a module made later takes the hook over.
thread_local const UiModule* g_pressOwner = nullptr;

}  // namespace

UiModule::UiModule() : self_(std::make_shared<UiModule*>(this)) {
  std::weak_ptr<UiModule*> weak = self_;
  Input::SetPressHandler([weak](const std::string& name) {
    auto self = weak.lock();
    return self && *self && (*self)->PressButton(name);
  });
  g_pressOwner = this;
}

UiModule::~UiModule() {
  *self_ = nullptr;
  // Only the owner removes the hook; otherwise destroying an older module would cut off the newer
  // one that replaced it.
  if (g_pressOwner == this) {
    Input::SetPressHandler(nullptr);
    g_pressOwner = nullptr;
  }
}

UiModule* UiModule::Current() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->FindModule<UiModule>() : nullptr;
}

void UiModule::ConnectRenderer() {
  // Tried from both BeginFrame and Render until a render module exists; the flag then prevents a
  // second painter and a second subscription.
  if (painterConnected_) return;
  Engine* engine = Engine::TryCurrent();
  RenderModule* render = engine ? engine->FindModule<RenderModule>() : nullptr;
  if (!render) return;
  std::weak_ptr<UiModule*> weak = self_;
  render->AddOverlayPainter([weak](Overlay& overlay) {
    if (auto self = weak.lock(); self && *self) (*self)->Paint(overlay);
  });
  render->ScreenshotSaved.Subscribe([weak](const std::filesystem::path&) {
    // Uses the same clock as Paint and noteShown, which compare against this time.
    if (auto self = weak.lock(); self && *self) (*self)->note_.Show("Screenshot saved", Time::unscaledTime());
  });
  painterConnected_ = true;
}

void UiModule::BeginFrame() {
  ConnectRenderer();
  UpdateLayout();
  // Cleared here rather than at the release, so for the rest of the frame IsPointerOnControl still
  // answers for a touch that has just ended.
  endedOnControl_.clear();
  if (!readInput || !InputModule::Current()) return;
  for (const Touch& touch : Input::touches()) Pointer(touch.fingerId, touch.position, touch.phase);
  Hover(Input::mousePosition());
  navigation_.Update();
}

void UiModule::Hover(const Vec2& mousePosition) {
  // With nothing under the mouse the cast yields null, which clears the previous hover below.
  auto* over = dynamic_cast<Selectable*>(FindPressTarget(mousePosition));
  if (over == hovered_.Get()) return;
  if (Selectable* old = hovered_.Get()) old->SetHovered(false);
  hovered_ = over;
  if (over) over->SetHovered(true);
}

void UiModule::Render() { ConnectRenderer(); }

void UiModule::UpdateLayout() {
  Canvas::ActiveRootCanvases(shownCanvases_);
  ui::LayoutCanvases(shownCanvases_);
}

void UiModule::Paint(Overlay& overlay) {
  UpdateLayout();  // laying out shows and hides no canvas: its list is the one to paint
  // Without drawing only the layout outlasts the frame; texts are set when drawn.
  if (!overlay.drawn()) return;
  ui::PaintCanvases(overlay, shownCanvases_, [&](const Canvas& c) { navigation_.PaintFocus(overlay, c); });
  note_.Paint(overlay, Time::unscaledTime());
}

const std::string& UiModule::noteShown() const { return note_.shown(Time::unscaledTime()); }

bool UiModule::IsPointerOnControl(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  // A live touch answers from its own state; one that ended this frame is found only in the set.
  return it != pointers_.end() ? it->second.onControl : endedOnControl_.contains(pointerId);
}

Graphic* UiModule::Raycast(const Vec2& p) {
  // Collected anew for each hit test, so a canvas shown or hidden by a handler earlier in the
  // frame counts at once.
  Canvas::ActiveRootCanvases(hitCanvases_);
  return ui::RaycastCanvases(hitCanvases_, p);
}

Component* UiModule::FindPressTarget(const Vec2& p) {
  Graphic* g = Raycast(p);
  return g ? FindHandler(&g->gameObject(), false) : nullptr;
}

void UiModule::Pointer(int pointerId, const Vec2& position, TouchPhase phase) {
  auto it = pointers_.find(pointerId);
  switch (phase) {
    case TouchPhase::Began: {
      navigation_.PointerPressed();
      if (it != pointers_.end()) Up(it->second, true);  // a lost end: start over
      PointerState s;
      s.data.pointerId = pointerId;
      s.data.position = s.data.pressPosition = position;
      Down(s);
      // Stored only after Down, so IsPointerOnControl does not yet know this press while its first
      // handlers run.
      pointers_[pointerId] = std::move(s);
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (it == pointers_.end()) return;  // went down before the UI was watching
      // The delta needs the old position, so it is taken before the overwrite: from x 100 to 112
      // gives 12.
      it->second.data.delta = position - it->second.data.position;
      it->second.data.position = position;
      if (phase == TouchPhase::Moved) Move(it->second);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (it == pointers_.end()) return;
      it->second.data.delta = position - it->second.data.position;
      it->second.data.position = position;
      Up(it->second, phase == TouchPhase::Canceled);
      // Remembered before the state is erased, since the touch leaves pointers_ here.
      if (it->second.onControl) endedOnControl_.insert(pointerId);
      pointers_.erase(pointerId);
      break;
  }
}

void UiModule::Down(PointerState& s) {
  Graphic* hit = Raycast(s.data.position);
  GameObject* go = hit ? &hit->gameObject() : nullptr;
  s.press = FindHandler(go, false);
  s.drag = FindHandler(go, true);
  s.eligibleForClick = s.press.Get() != nullptr;
  s.inside = s.eligibleForClick;
  const auto interactable = [](const Ref<Component>& c) {
    const PointerHandler* h = HandlerOf(c);
    return h && h->IsInteractable();
  };
  // Decided once at the press and kept until release, even if the pointer slides off or the
  // control is disabled meanwhile.
  s.onControl = interactable(s.press) || interactable(s.drag);
  const PointerEventData& e = s.data;
  Deliver(s.press, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(e); });
  Deliver(s.drag, "OnInitializePotentialDrag", [&](PointerHandler& h) {
    if (h.IsInteractable()) h.OnInitializePotentialDrag(e);
  });
}

void UiModule::Move(PointerState& s) {
  PointerEventData& e = s.data;
  if (s.press) {
    // Inside means that a press here would reach the same component, so another control lying on
    // top counts as outside.
    const bool inside = FindPressTarget(e.position) == s.press.Get();
    if (inside != s.inside) {
      s.inside = inside;
      Deliver(s.press, inside ? "OnPointerEnter" : "OnPointerExit", [&](PointerHandler& h) {
        if (inside) h.OnPointerEnter(e);
        else h.OnPointerExit(e);
      });
    }
  }
  PointerHandler* drag = HandlerOf(s.drag);
  if (!drag) return;
  if (!e.dragging) {
    // Measured from the press point, not the last position, so slow movement adds up; with a
    // threshold of 10, an offset of (6, 8) starts the drag.
    if (glm::length(e.position - e.pressPosition) < dragThreshold || !drag->IsInteractable()) return;
    // Set before the call, so OnEndDrag still follows at the release if OnBeginDrag throws.
    e.dragging = true;
    Deliver(s.drag, "OnBeginDrag", [&](PointerHandler& h) { h.OnBeginDrag(e); });
    if (s.press && s.press.Get() != s.drag.Get()) {
      // The drag belongs to something else (a list under a button): the button lets go.
      Deliver(s.press, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
      s.press.Reset();
      s.eligibleForClick = false;
    }
  }
  // Also sent by the move that starts the drag, so the content catches up at once with the
  // distance covered below the threshold.
  Deliver(s.drag, "OnDrag", [&](PointerHandler& h) { h.OnDrag(e); });
}

void UiModule::Up(PointerState& s, bool canceled) {
  const PointerEventData& e = s.data;
  Deliver(s.press, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
  // OnPointerUp may have dropped the target, so the reference is tested again; without that, a
  // null press target would equal a null hit and pass as a match.
  if (!canceled && s.eligibleForClick && s.press && FindPressTarget(e.position) == s.press.Get())
    Deliver(s.press, "OnPointerClick", [&](PointerHandler& h) {
      if (h.IsInteractable()) h.OnPointerClick(e);
    });
  // Sent for canceled touches too; ScrollRect relies on it to leave its dragging state.
  if (e.dragging) Deliver(s.drag, "OnEndDrag", [&](PointerHandler& h) { h.OnEndDrag(e); });
}

bool UiModule::PressButton(const std::string& objectName) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return false;
  for (Transform* root : engine->world().Roots()) {
    for (Button* b : root->gameObject().GetComponentsInChildren<Button>(false)) {
      // A button that shares the name but cannot be pressed is skipped, and the search goes on to
      // the next one.
      if (b->gameObject().name() != objectName || !b->IsInteractable() || !OnShownCanvas(*b)) continue;
      try {
        return b->Press();
      } catch (const std::exception& e) {
        World::ReportHookError(*b, "onClick", e);
        // The button was found and pressed, so an error in its handler still counts as handled.
        return true;
      }
    }
  }
  return false;
}

}  // namespace engine
