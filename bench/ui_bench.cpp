// The CPU cost of one UI frame: layout, pointer routing and painting a menu canvas of 200
// widgets (panels, a scrolling grid of labelled buttons, a slider, labels) into the overlay.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"

namespace {

using namespace engine;

// Builds the object detached, then hands it to the world under its parent. The world owns it from
// then on, and the returned reference is only borrowed.
GameObject& Widget(World& world, const std::string& name, Transform& parent, Vec2 size, Vec2 position = {0, 0}) {
  auto go = std::make_unique<GameObject>(name);
  go->AddComponent<RectTransform>().sizeDelta = size;
  go->transform().SetLocalPosition({position.x, position.y, 0});
  return world.Adopt(std::move(go), &parent);
}

// The anchors span the parent from corner to corner and the size delta is zero, so the label takes
// its parent's whole rectangle. It is no raycast target, which lets a press on the text reach the
// button underneath.
Text& Label(World& world, Transform& parent, const std::string& s, int size) {
  GameObject& go = Widget(world, "Label", parent, {0, 0});
  auto& rt = *go.GetComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  auto& text = go.AddComponent<Text>();
  text.text = s;
  text.fontSize = size;
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  return text;
}

// Counts the widgets (graphics and controls) it makes.
struct MenuBuilder {
  World& world;
  int widgets = 0;

  // Adopts the root canvas first because every other widget needs a parent transform already in
  // the world. The running count then decides how many badges are added at the end.
  void Build() {
    auto root = std::make_unique<GameObject>("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Transform& canvas = world.Adopt(std::move(root)).transform();

    GameObject& panel = Widget(world, "Panel", canvas, {1700, 950});
    panel.AddComponent<Image>().cornerRadius = 24;
    Label(world, panel.transform(), "Select a level", 64);
    widgets += 2;

    GameObject& view = Widget(world, "Levels", panel.transform(), {1500, 600}, {0, -60});
    view.AddComponent<Image>().cornerRadius = 16;
    GameObject& content = Widget(world, "Content", view.transform(), {0, 0});
    // Widget gives every object a RectTransform, so the pointer is never null here.
    auto& contentRect = *content.GetComponent<RectTransform>();
    // Anchored along the top edge of the view with the pivot at its own top, so the list grows
    // downwards when the fitter sets its height.
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // Six cells across take 6 x 220 + 5 x 20 = 1420 of the 1500 units, and a seventh would not
    // fit. The 48 buttons then need eight rows, 8 x 140 + 7 x 20 = 1260 high against a view of
    // 600, which leaves plenty to scroll.
    grid.cellSize = {220, 140};
    grid.spacing = {20, 20};
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    view.AddComponent<ScrollRect>().content = contentRect;
    widgets += 2;
    // 48 level buttons of three widgets each: the image, the button, the label.
    for (int i = 1; i <= 48; ++i) {
      GameObject& b = Widget(world, "Level " + std::to_string(i), content.transform(), {1, 1});
      b.AddComponent<Image>().cornerRadius = 12;
      // Levels 1 to 39 can be pressed and 40 to 48 cannot, so both button states are in the frame.
      b.AddComponent<Button>().interactable = i < 40;
      Label(world, b.transform(), std::to_string(i), 48);
      widgets += 3;
    }
    // A settings strip: a slider and a row of small labelled badges.
    GameObject& slider = Widget(world, "Volume", panel.transform(), {800, 40}, {0, 400});
    slider.AddComponent<Image>();
    GameObject& fill = Widget(world, "Fill", slider.transform(), {0, 0});
    // Leaves the pointer to the slider's own image rather than the fill drawn over it.
    fill.AddComponent<Image>().raycastTarget = false;
    auto& s = slider.AddComponent<Slider>();
    s.fillRect = fill.GetComponent<RectTransform>();
    widgets += 3;
    // Round badges with a label each, up to 200 widgets.
    for (int i = 0; widgets < 200; ++i) {
      GameObject& badge = Widget(world, "Badge", canvas, {60, 60}, {-900.0f + static_cast<float>(i) * 62, -500});
      badge.AddComponent<Image>().cornerRadius = 30;
      ++widgets;
      // The menu so far counts 2 + 2 + 144 + 3 = 151. Twenty-four badges with labels bring it to
      // 199, and the 25th badge makes 200 and stays without a label.
      if (widgets == 200) break;
      Label(world, badge.transform(), "x" + std::to_string(i), 24);
      ++widgets;
    }
  }
};

void BM_UiCanvasFrame(benchmark::State& state) {
  Screen::Set(1280, 720);
  Engine e(EngineOptions{.assets = FERROLUNE_TEST_FIXTURES "/ui/assets", .fixedDeltaTime = 1.0f / 60.0f});
  RegisterUiTypes(e.registry());
  auto& ui = e.AddModule<UiModule>();
  // The benchmark feeds its own pointer events, so real input must not mix with them.
  ui.readInput = false;
  MenuBuilder menu{e.world()};
  menu.Build();
  Overlay overlay;
  // One frame and one paint up front keep first-time layout and buffer growth out of the figures.
  e.RunFrame(1.0f / 60.0f);
  ui.Paint(overlay);

  // Every frame: a finger dragging the level list up and down, then layout and painting.
  ui.Pointer(0, {640, 300}, TouchPhase::Began);
  float y = 300;
  float step = 4;
  // Taken after the press, so the count covers only the drags, frames and paints of the loop.
  const auto before = bench::Allocations();
  for (auto _ : state) {
    y += step;
    // From 300, y climbs to 504, turns, falls to 196 and turns again. One step back is within the
    // limits (500 or 200), so the direction can't flip twice in a row.
    if (y > 500 || y < 200) step = -step;
    ui.Pointer(0, {640, y}, TouchPhase::Moved);
    e.RunFrame(1.0f / 60.0f);
    // Emptied each time, so that the draws counted below are those of one frame rather than a
    // growing pile.
    overlay.Clear();
    ui.Paint(overlay);
    benchmark::DoNotOptimize(overlay.draws().data());
  }
  state.counters["widgets"] = menu.widgets;
  state.counters["draws"] = static_cast<double>(overlay.draws().size());
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiCanvasFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
