#pragma once
// A screen-space overlay canvas: its children are laid out in canvas units and drawn on top
// of the cameras. Enabled (and on an active object) means drawn and clickable. Canvases draw
// in ascending sortingOrder, equal orders in hierarchy order; a canvas inside another one
// draws with its parent, in hierarchy order, and hides its subtree when disabled.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class ScrollRect;
class Selectable;
class Transform;

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  // Where the keyboard and gamepad focus starts when this canvas takes it (a window's main
  // button); unset or out of reach: the canvas's first button in hierarchy order.
  Ref<Selectable> firstSelected;

  // Screen pixels per canvas unit: from the CanvasScaler on this object, else 1. A canvas
  // inside another one uses the outer canvas's factor.
  float scaleFactor() const;
  // The canvas size in canvas units (the screen divided by the scale factor).
  Vec2 size() const;
  // The outermost canvas this one belongs to (itself when it is a root canvas).
  const Canvas& rootCanvas() const;
  bool isRootCanvas() const;
  // The root canvas's frame: centred on the screen, covering it.
  UiFrame frame() const;

  void OnEnable() override;
  void OnDisable() override;

  // Enabled root canvases of active objects, in drawing order (lowest first).
  static std::vector<Canvas*> ActiveRootCanvases();
  // The same into a list kept by the caller, which keeps its capacity across frames.
  static void ActiveRootCanvases(std::vector<Canvas*>& out);
  // True when t carries a canvas and no ancestor does.
  static bool IsCanvasRoot(const Transform& t);
  // The whole screen in pixels, origin lower left, scale 1.
  static UiFrame ScreenFrame();
  // The screen size in pixels.
  static Vec2 ScreenSize();

  // What the layout passes visit below this root canvas, as found when the hierarchy last
  // changed (World::HierarchyChanges); kept by the layout walk.
  struct LayoutList {
    std::uint64_t hierarchy = 0;
    std::vector<ContentSizeFitter*> fitters;  // children before parents
    std::vector<LayoutGroup*> groups;         // parents before children
  };
  LayoutList& layoutList() const { return layoutList_; }

  // The objects a hit test may meet below this root canvas, as found when the hierarchy last
  // changed: those holding a graphic and the ones between them and the canvas, with the
  // components the walk asks about. Activation, enabled states, rectangles and raycastTarget
  // are read at each test; kept by the hit-test walk.
  struct HitTree {
    struct Node {
      const Transform* transform = nullptr;
      const RectTransform* rect = nullptr;  // null: fills its parent
      const Canvas* canvas = nullptr;       // a canvas inside this one hides its subtree when disabled
      const RectMask2D* mask = nullptr;
      const ScrollRect* scroll = nullptr;
      std::uint32_t kidsBegin = 0, kidsEnd = 0;          // into kids, in hierarchy order
      std::uint32_t graphicsBegin = 0, graphicsEnd = 0;  // into graphics, in component order
    };
    std::uint64_t hierarchy = 0;
    std::vector<Node> nodes;  // the root canvas's object first
    std::vector<std::uint32_t> kids;
    std::vector<Graphic*> graphics;
  };
  HitTree& hitTree() const { return hitTree_; }

  // The selectables below this root canvas on active objects, in hierarchy order, as found
  // when the hierarchy last changed; kept by the keyboard navigation.
  struct SelectableList {
    std::uint64_t hierarchy = 0;
    std::vector<Selectable*> all;
  };
  SelectableList& selectableList() const { return selectableList_; }

 private:
  mutable LayoutList layoutList_;
  mutable HitTree hitTree_;
  mutable SelectableList selectableList_;
};

}  // namespace engine
