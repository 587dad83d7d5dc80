#include "engine/ui/CanvasWalk.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiParts.h"

namespace engine::ui {

namespace {

// The UI parts of an object, found in one pass over its components: the kinds it holds and
// the first component of each kind a walk asks about.
struct NodeParts {
  unsigned kinds = 0;
  const Canvas* canvas = nullptr;
  const RectMask2D* mask = nullptr;
  const ScrollRect* scroll = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutGroup* group = nullptr;
};

template <class T>
void KeepFirst(T*& slot, unsigned kinds, const std::unique_ptr<Component>& c) {
  if (!slot && (kinds & ui::PartOf<std::remove_const_t<T>>::bit)) slot = static_cast<T*>(c.get());
}

NodeParts Scan(const GameObject& go) {
  NodeParts n;
  constexpr unsigned kKept = ui::kCanvas | ui::kRectMask2D | ui::kScrollRect | ui::kContentSizeFitter | ui::kLayoutGroup;
  for (const auto& c : go.components()) {
    const unsigned k = ui::PartsOf(*c);
    n.kinds |= k;
    if (!(k & kKept)) continue;  // a rectangle, a graphic, a button
    KeepFirst(n.canvas, k, c);
    KeepFirst(n.mask, k, c);
    KeepFirst(n.scroll, k, c);
    KeepFirst(n.fitter, k, c);
    KeepFirst(n.group, k, c);
  }
  return n;
}

// Whether an active object (below its root canvas) is shown: not under a disabled canvas.
bool Shown(const NodeParts& n, bool isRoot) { return isRoot || !n.canvas || n.canvas->enabled(); }

// The rectangle that clips an object's subtree, if any.
std::optional<Rect> ClipOf(const RectMask2D* mask, const ScrollRect* scroll, const UiFrame& frame) {
  if (mask && mask->enabled()) return frame.screenRect();
  if (scroll && scroll->enabled())
    if (const RectTransform* v = scroll->viewRect()) return v->GetWorldRect();
  return std::nullopt;
}
std::optional<Rect> ClipOf(const NodeParts& n, const UiFrame& frame) { return ClipOf(n.mask, n.scroll, frame); }

void PaintNode(Overlay& overlay, const Transform& t, const UiFrame& frame, float scale, bool isRoot,
               const PaintListener& painted) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  const NodeParts n = Scan(go);
  if (!Shown(n, isRoot)) return;
  const std::optional<Rect> clip = ClipOf(n, frame);
  if (clip) overlay.PushClip(*clip);
  if (n.kinds & ui::kGraphic)
    for (const auto& c : go.components())
      if (ui::PartsOf(*c) & ui::kGraphic)
        if (auto* g = static_cast<Graphic*>(c.get()); g->enabled()) {
          const std::size_t first = overlay.draws().size();
          g->Paint(overlay, frame, scale);
          if (painted) painted(*g, first, overlay.draws().size());
        }
  for (const Transform* child : t.children())
    if (child->gameObject().activeInHierarchy())  // before its frame is worked out
      PaintNode(overlay, *child, RectTransform::ChildFrame(frame, *child), scale, false, painted);
  if (clip) overlay.PopClip();
}

// Adds an object to a hit tree with what below it holds a graphic; nothing when none does.
// Kept children wait on the stack until their parent's range of kids is written.
bool AddHitNode(const Transform& t, bool isRoot, Canvas::HitTree& tree, std::vector<std::uint32_t>& stack) {
  const GameObject& go = t.gameObject();
  const NodeParts n = Scan(go);
  const auto index = static_cast<std::uint32_t>(tree.nodes.size());
  tree.nodes.push_back({&t, ui::Find<RectTransform>(go), isRoot ? nullptr : n.canvas, n.mask, n.scroll});
  const std::size_t mark = stack.size();
  for (const Transform* child : t.children()) {
    const auto at = static_cast<std::uint32_t>(tree.nodes.size());
    if (AddHitNode(*child, false, tree, stack)) stack.push_back(at);
  }
  Canvas::HitTree::Node& node = tree.nodes[index];
  node.kidsBegin = static_cast<std::uint32_t>(tree.kids.size());
  tree.kids.insert(tree.kids.end(), stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
  node.kidsEnd = static_cast<std::uint32_t>(tree.kids.size());
  stack.resize(mark);
  node.graphicsBegin = static_cast<std::uint32_t>(tree.graphics.size());
  if (n.kinds & ui::kGraphic)
    for (const auto& c : go.components())
      if (ui::PartsOf(*c) & ui::kGraphic) tree.graphics.push_back(static_cast<Graphic*>(c.get()));
  node.graphicsEnd = static_cast<std::uint32_t>(tree.graphics.size());
  if (isRoot || node.kidsBegin != node.kidsEnd || node.graphicsBegin != node.graphicsEnd) return true;
  tree.nodes.pop_back();  // its subtree added nothing
  return false;
}

// The hit tree of a root canvas, walked again only once the hierarchy changed.
const Canvas::HitTree& HitTreeOf(const Canvas& canvas) {
  Canvas::HitTree& tree = canvas.hitTree();
  World::RefreshOnHierarchyChange(tree.hierarchy, [&] {
    tree.nodes.clear();
    tree.kids.clear();
    tree.graphics.clear();
    thread_local std::vector<std::uint32_t> stack;
    AddHitNode(canvas.transform(), true, tree, stack);
  });
  return tree;
}

bool CatchesPointers(const Graphic& g) { return g.enabled() && g.raycastTarget; }

// Whether a node may catch a pointer without its frame being known: a leaf (most labels and
// icons) whose graphics all let pointers through cannot.
bool MayCatch(const Canvas::HitTree& tree, const Canvas::HitTree::Node& node) {
  if (node.kidsBegin != node.kidsEnd) return true;
  for (std::uint32_t i = node.graphicsBegin; i < node.graphicsEnd; ++i)
    if (CatchesPointers(*tree.graphics[i])) return true;
  return false;
}

// The topmost graphic under p in a node's subtree: later children first, children over
// their parent, later components first. The node's object is active.
Graphic* HitNode(const Canvas::HitTree& tree, const Canvas::HitTree::Node& node, const UiFrame& frame, const Vec2& p) {
  if (node.canvas && !node.canvas->enabled()) return nullptr;
  if (const std::optional<Rect> clip = ClipOf(node.mask, node.scroll, frame); clip && !clip->Contains(p)) return nullptr;
  for (std::uint32_t k = node.kidsEnd; k-- > node.kidsBegin;) {
    const Canvas::HitTree::Node& kid = tree.nodes[tree.kids[k]];
    // Both before its frame is worked out.
    if (kid.transform->gameObject().activeInHierarchy() && MayCatch(tree, kid))
      if (Graphic* g = HitNode(tree, kid, RectTransform::ChildFrame(frame, *kid.transform, kid.rect), p)) return g;
  }
  for (std::uint32_t i = node.graphicsEnd; i-- > node.graphicsBegin;)
    if (Graphic* g = tree.graphics[i]; CatchesPointers(*g) && g->Raycast(p, frame)) return g;
  return nullptr;
}

// What the layout passes visit, found in one walk: the fitters children before parents, the
// groups parents before children. Fitting changes sizes only, so it shows and hides nothing.
using LayoutWork = Canvas::LayoutList;

void CollectLayout(const Transform& t, bool isRoot, LayoutWork& work) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  const NodeParts n = Scan(go);
  if (!Shown(n, isRoot)) return;
  if (n.group) work.groups.push_back(n.group);
  for (const Transform* child : t.children()) CollectLayout(*child, false, work);
  if (n.fitter) work.fitters.push_back(n.fitter);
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
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (!(*it)->gameObject().activeInHierarchy()) continue;
    const Canvas::HitTree& tree = HitTreeOf(**it);
    if (Graphic* g = HitNode(tree, tree.nodes.front(), (*it)->frame(), p)) return g;
  }
  return nullptr;
}

void LayoutCanvas(const Canvas& canvas) {
  // Walked again only once the hierarchy changed: what is shown and which components it
  // holds decide the lists, and laying out changes neither.
  Canvas::LayoutList& found = canvas.layoutList();
  World::RefreshOnHierarchyChange(found.hierarchy, [&] {
    found.fitters.clear();
    found.groups.clear();
    CollectLayout(canvas.transform(), true, found);
  });
  // Run from a copy that keeps its room from frame to frame: a layout may change the
  // hierarchy, and a layout started inside this one gets lists of its own.
  thread_local LayoutWork spare;
  LayoutWork work = std::move(spare);
  work.fitters.assign(found.fitters.begin(), found.fitters.end());
  work.groups.assign(found.groups.begin(), found.groups.end());
  // Sizes first, so a fitted list sees its children's sizes; then positions, so a child lays
  // out inside its final size.
  for (ContentSizeFitter* f : work.fitters)
    if (f->enabled()) f->SetLayout();
  for (LayoutGroup* g : work.groups)
    if (g->enabled()) g->SetLayout();
  spare = std::move(work);
}

void LayoutCanvases(const std::vector<Canvas*>& canvases) {
  for (Canvas* c : canvases) LayoutCanvas(*c);
}

}  // namespace engine::ui
