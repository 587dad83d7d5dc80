/*
 * Keeps a per-thread list of enabled canvases and turns it into the ordered list of roots that
 * painting and hit testing walk. OnEnable and OnDisable maintain the list; ActiveRootCanvases
 * prunes dead entries, leaves out nested canvases and sorts the rest. Sizes start from the screen
 * in pixels: the outermost canvas's scaler gives a factor, and the canvas size and root frame are
 * derived from it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace engine {

namespace {
// Canvases whose OnEnable ran and OnDisable has not; weak, so a torn-down world leaves nothing dangling.
std::vector<Ref<Canvas>>& Enabled() {
  thread_local std::vector<Ref<Canvas>> list;  // engines are per thread
  return list;
}

// Sibling indices from the world root down, for hierarchy order.
int Depth(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}

// A transform missing from the list gets list.size(), so it sorts after those present.
int IndexAmong(const std::vector<Transform*>& list, const Transform* t) {
  return static_cast<int>(std::find(list.begin(), list.end(), t) - list.begin());
}

// Whether a comes before b in hierarchy order (an object before its children), without
// building the paths.
bool HierarchyBefore(const Transform* a, const Transform* b) {
  const int depthA = Depth(a), depthB = Depth(b);
  // At most one of these two loops runs; it lifts the deeper transform until both are at the same
  // depth.
  for (int d = depthA; d > depthB; --d) a = a->parent();
  for (int d = depthB; d > depthA; --d) b = b->parent();
  if (a == b) return depthA < depthB;  // one holds the other
  // Climbs in step until both are siblings; two separate world roots also stop here, since both
  // parents are null.
  while (a->parent() != b->parent()) {
    a = a->parent();
    b = b->parent();
  }
  if (const Transform* parent = a->parent()) return IndexAmong(parent->children(), a) < IndexAmong(parent->children(), b);
  Engine* engine = Engine::TryCurrent();
  // False both ways round means a tie, so the sort leaves the pair in the order it had.
  if (!engine) return false;
  const auto& roots = engine->world().Roots();
  return IndexAmong(roots, a) < IndexAmong(roots, b);
}
}  // namespace

bool Canvas::IsCanvasRoot(const Transform& t) {
  if (!ui::Find<Canvas>(t.gameObject())) return false;
  for (const Transform* p = t.parent(); p; p = p->parent())
    if (ui::Find<Canvas>(p->gameObject())) return false;
  return true;
}

Vec2 Canvas::ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

UiFrame Canvas::ScreenFrame() {
  const Vec2 s = ScreenSize();
  return {{0, 0}, {1, 1}, {0, 0, s.x, s.y}};
}

const Canvas& Canvas::rootCanvas() const {
  // The walk goes on past the first canvas found, so the last match, the outermost, wins.
  const Canvas* root = this;
  for (const Transform* p = transform().parent(); p; p = p->parent())
    if (const Canvas* c = ui::Find<Canvas>(p->gameObject())) root = c;
  return *root;
}

bool Canvas::isRootCanvas() const { return &rootCanvas() == this; }

namespace {
float ScaleOfRoot(const Canvas& root) {
  if (const auto* scaler = ui::Find<CanvasScaler>(root.gameObject())) return scaler->ScaleFor(Canvas::ScreenSize());
  return 1.0f;
}
}  // namespace

float Canvas::scaleFactor() const { return ScaleOfRoot(rootCanvas()); }

Vec2 Canvas::size() const { return ScreenSize() / scaleFactor(); }

UiFrame Canvas::frame() const {
  const Canvas& root = rootCanvas();
  if (&root != this) return RectTransform::FrameOf(transform());
  const Vec2 screen = ScreenSize();
  const float s = ScaleOfRoot(root);
  const Vec2 units = screen / s;
  // At scale 2 on a 1600 x 900 screen the origin is (800, 450) and the rectangle is 800 x 450
  // units starting at (-400, -225).
  return {screen * 0.5f, {s, s}, {-units.x * 0.5f, -units.y * 0.5f, units.x, units.y}};
}

void Canvas::OnEnable() {
  auto& list = Enabled();
  // Enabling twice must not add a second entry, or the canvas would be listed and painted twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  std::erase_if(list, [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  std::vector<Canvas*> out;
  ActiveRootCanvases(out);
  return out;
}

void Canvas::ActiveRootCanvases(std::vector<Canvas*>& out) {
  auto& list = Enabled();
  // Dead references go first because the loop below dereferences each entry unchecked.
  std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
  out.clear();
  for (const Ref<Canvas>& r : list) {
    Canvas* c = r.Get();
    if (c->IsActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  // By sorting order, then hierarchy order; an insertion sort: a few canvases, no buffers.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return HierarchyBefore(&a->transform(), &b->transform());
  };
  // Swaps only on a strict "before", so ties keep their order: sorting orders 5, 0, 5 become 0, 5,
  // 5 with the two fives unswapped.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

}  // namespace engine
