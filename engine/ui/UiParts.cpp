#include "engine/ui/UiParts.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

unsigned Classify(const Component& c) {
  unsigned parts = 0;
  if (dynamic_cast<const RectTransform*>(&c)) parts |= kRectTransform;
  if (dynamic_cast<const Canvas*>(&c)) parts |= kCanvas;
  if (dynamic_cast<const CanvasScaler*>(&c)) parts |= kCanvasScaler;
  if (dynamic_cast<const Graphic*>(&c)) parts |= kGraphic;
  if (dynamic_cast<const LayoutGroup*>(&c)) parts |= kLayoutGroup;
  if (dynamic_cast<const ContentSizeFitter*>(&c)) parts |= kContentSizeFitter;
  if (dynamic_cast<const RectMask2D*>(&c)) parts |= kRectMask2D;
  if (dynamic_cast<const ScrollRect*>(&c)) parts |= kScrollRect;
  if (dynamic_cast<const Selectable*>(&c)) parts |= kSelectable;
  if (dynamic_cast<const PointerHandler*>(&c)) parts |= kPointerHandler;
  return parts;
}

}  // namespace

unsigned ClassifyParts(const Component& component) {
  // Keyed by the type_info object itself: should a type have two of them (shared
  // libraries), it is just classified twice. Asked once per component, so a small table of
  // plain entries answers first and the map only on a miss.
  struct Entry {
    const std::type_info* type;
    unsigned parts;
  };
  constexpr std::size_t kRecent = 64;
  thread_local Entry recent[kRecent];
  thread_local std::unordered_map<const std::type_info*, unsigned> known;
  const std::type_info* type = &typeid(component);
  Entry& e = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kRecent];
  if (e.type == type) return e.parts;
  auto it = known.find(type);
  if (it == known.end()) it = known.emplace(type, Classify(component)).first;
  e = {type, it->second};
  return it->second;
}

}  // namespace engine::ui
