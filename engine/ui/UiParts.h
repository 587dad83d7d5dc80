#pragma once
// Fast look-ups of the UI components on an object. The canvas walks visit every widget
// several times a frame, and GameObject::GetComponent's dynamic_cast per component is the
// bulk of that cost; here each component's dynamic type is classified once and remembered.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class ScrollRect;
class Selectable;

namespace ui {

enum Part : unsigned {
  kRectTransform = 1u << 0,
  kCanvas = 1u << 1,
  kCanvasScaler = 1u << 2,
  kGraphic = 1u << 3,
  kLayoutGroup = 1u << 4,
  kContentSizeFitter = 1u << 5,
  kRectMask2D = 1u << 6,
  kScrollRect = 1u << 7,
  kSelectable = 1u << 8,
  kPointerHandler = 1u << 9,
};

// The UI parts a component is (a bit set of Part), by its dynamic type: worked out on the
// first question and kept on the component.
unsigned ClassifyParts(const Component& component);
inline unsigned PartsOf(const Component& component) {
  constexpr unsigned kKnown = 1u << 31;
  if (const unsigned bits = component.typeBits()) return bits & ~kKnown;
  const unsigned parts = ClassifyParts(component);
  component.SetTypeBits(parts | kKnown);
  return parts;
}

template <class T>
struct PartOf;
template <> struct PartOf<RectTransform> { static constexpr unsigned bit = kRectTransform; };
template <> struct PartOf<Canvas> { static constexpr unsigned bit = kCanvas; };
template <> struct PartOf<CanvasScaler> { static constexpr unsigned bit = kCanvasScaler; };
template <> struct PartOf<Graphic> { static constexpr unsigned bit = kGraphic; };
template <> struct PartOf<LayoutGroup> { static constexpr unsigned bit = kLayoutGroup; };
template <> struct PartOf<ContentSizeFitter> { static constexpr unsigned bit = kContentSizeFitter; };
template <> struct PartOf<RectMask2D> { static constexpr unsigned bit = kRectMask2D; };
template <> struct PartOf<ScrollRect> { static constexpr unsigned bit = kScrollRect; };
template <> struct PartOf<Selectable> { static constexpr unsigned bit = kSelectable; };

// The first component of that kind on the object, like GetComponent<T>.
template <class T>
T* Find(const GameObject& go) {
  for (const auto& c : go.components())
    if (PartsOf(*c) & PartOf<T>::bit) return static_cast<T*>(c.get());
  return nullptr;
}

// The first component of that kind on the object or above it, like GetComponentInParent<T>.
template <class T>
T* FindInParent(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (T* c = Find<T>(t->gameObject())) return c;
  return nullptr;
}

// Each component of that kind on the object and below it, in the order of
// GetComponentsInChildren<T>.
template <class T, class F>
void ForEachInChildren(const GameObject& go, bool includeInactive, F&& visit) {
  go.ForEachComponentInChildren<Component>(includeInactive, [&](Component& c) {
    if (PartsOf(c) & PartOf<T>::bit) visit(static_cast<T&>(c));
  });
}

}  // namespace ui
}  // namespace engine
