#include "engine/ui/CanvasWalk.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiParts.h"

namespace engine::ui {

namespace {

// Whether an object (below its root canvas) is shown: active, and not under a disabled canvas.
bool Shown(const GameObject& go, bool isRoot) {
  if (!go.activeInHierarchy()) return false;
  if (isRoot) return true;
  const Canvas* c = ui::Find<Canvas>(go);
  return !c || c->enabled();
}

// The rectangle that clips an object's subtree, if any.
std::optional<Rect> ClipOf(const GameObject& go, const UiFrame& frame) {
  if (const auto* m = ui::Find<RectMask2D>(go); m && m->enabled()) return frame.screenRect();
  if (const auto* s = ui::Find<ScrollRect>(go); s && s->enabled())
    if (const RectTransform* v = s->viewRect()) return v->GetWorldRect();
  return std::nullopt;
}

void PaintNode(Overlay& overlay, const Transform& t, const UiFrame& frame, float scale, bool isRoot,
               const PaintListener& painted) {
  const GameObject& go = t.gameObject();
  if (!Shown(go, isRoot)) return;
  const std::optional<Rect> clip = ClipOf(go, frame);
  if (clip) overlay.PushClip(*clip);
  for (const auto& c : go.components())
    if (ui::PartsOf(*c) & ui::kGraphic)
      if (auto* g = static_cast<Graphic*>(c.get()); g->enabled()) {
        const std::size_t first = overlay.draws().size();
        g->Paint(overlay, frame, scale);
        if (painted) painted(*g, first, overlay.draws().size());
      }
  for (const Transform* child : t.children())
    PaintNode(overlay, *child, RectTransform::ChildFrame(frame, *child), scale, false, painted);
  if (clip) overlay.PopClip();
}

Graphic* HitNode(const Transform& t, const UiFrame& frame, const Vec2& p, bool isRoot) {
  const GameObject& go = t.gameObject();
  if (!Shown(go, isRoot)) return nullptr;
  if (const std::optional<Rect> clip = ClipOf(go, frame); clip && !clip->Contains(p)) return nullptr;
  const auto& kids = t.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Graphic* g = HitNode(**it, RectTransform::ChildFrame(frame, **it), p, false)) return g;
  const auto& comps = go.components();
  for (auto it = comps.rbegin(); it != comps.rend(); ++it)
    if (ui::PartsOf(**it) & ui::kGraphic)
      if (auto* g = static_cast<Graphic*>(it->get()); g->enabled() && g->raycastTarget && g->Raycast(p, frame)) return g;
  return nullptr;
}

// Sizes first, children before parents, so a fitted list sees its children's sizes.
void FitNode(const Transform& t, bool isRoot) {
  const GameObject& go = t.gameObject();
  if (!Shown(go, isRoot)) return;
  for (const Transform* child : t.children()) FitNode(*child, false);
  if (auto* f = ui::Find<ContentSizeFitter>(go); f && f->enabled()) f->SetLayout();
}

// Then positions, parents before children, so a child lays out inside its final size.
void ArrangeNode(const Transform& t, bool isRoot) {
  const GameObject& go = t.gameObject();
  if (!Shown(go, isRoot)) return;
  if (auto* g = ui::Find<LayoutGroup>(go); g && g->enabled()) g->SetLayout();
  for (const Transform* child : t.children()) ArrangeNode(*child, false);
}

}  // namespace

void PaintCanvas(Overlay& overlay, const Canvas& canvas, const PaintListener& painted) {
  PaintNode(overlay, canvas.transform(), canvas.frame(), canvas.scaleFactor(), true, painted);
}

void PaintCanvases(Overlay& overlay, const std::vector<Canvas*>& canvases, const CanvasListener& afterCanvas) {
  for (Canvas* c : canvases) {
    PaintCanvas(overlay, *c);
    if (afterCanvas) afterCanvas(*c);
  }
}

Graphic* RaycastCanvases(const std::vector<Canvas*>& canvases, const Vec2& p) {
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (Graphic* g = HitNode((*it)->transform(), (*it)->frame(), p, true)) return g;
  return nullptr;
}

void LayoutCanvas(const Canvas& canvas) {
  FitNode(canvas.transform(), true);
  ArrangeNode(canvas.transform(), true);
}

void LayoutCanvases(const std::vector<Canvas*>& canvases) {
  for (Canvas* c : canvases) LayoutCanvas(*c);
}

}  // namespace engine::ui
