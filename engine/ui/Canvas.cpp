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
std::vector<int> HierarchyPath(const Transform& t) {
  std::vector<int> path;
  const Transform* node = &t;
  while (const Transform* parent = node->parent()) {
    const auto& kids = parent->children();
    path.push_back(static_cast<int>(std::find(kids.begin(), kids.end(), node) - kids.begin()));
    node = parent;
  }
  int rootIndex = 0;
  if (Engine* engine = Engine::TryCurrent()) {
    const auto& roots = engine->world().Roots();
    rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), node) - roots.begin());
  }
  path.push_back(rootIndex);
  std::reverse(path.begin(), path.end());
  return path;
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
  const Canvas* root = this;
  for (const Transform* p = transform().parent(); p; p = p->parent())
    if (const Canvas* c = ui::Find<Canvas>(p->gameObject())) root = c;
  return *root;
}

bool Canvas::isRootCanvas() const { return &rootCanvas() == this; }

float Canvas::scaleFactor() const {
  const Canvas& root = rootCanvas();
  if (const auto* scaler = ui::Find<CanvasScaler>(root.gameObject())) return scaler->ScaleFor(ScreenSize());
  return 1.0f;
}

Vec2 Canvas::size() const { return ScreenSize() / scaleFactor(); }

UiFrame Canvas::frame() const {
  if (!isRootCanvas()) return RectTransform::FrameOf(transform());
  const Vec2 screen = ScreenSize();
  const float s = scaleFactor();
  const Vec2 units = screen / s;
  return {screen * 0.5f, {s, s}, {-units.x * 0.5f, -units.y * 0.5f, units.x, units.y}};
}

void Canvas::OnEnable() {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  std::erase_if(list, [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  auto& list = Enabled();
  std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
  struct Entry {
    Canvas* canvas;
    std::vector<int> path;
  };
  std::vector<Entry> entries;
  for (const Ref<Canvas>& r : list) {
    Canvas* c = r.Get();
    if (!c->IsActiveAndEnabled() || !c->isRootCanvas()) continue;
    entries.push_back({c, {}});
  }
  if (entries.size() > 1)
    for (Entry& e : entries) e.path = HierarchyPath(e.canvas->transform());
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.path < b.path;
  });
  std::vector<Canvas*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.canvas);
  return out;
}

}  // namespace engine
