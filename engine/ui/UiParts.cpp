#include "engine/ui/UiParts.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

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
  return parts;
}

}  // namespace

unsigned PartsOf(const Component& component) {
  // Keyed by the type_info object itself: should a type have two of them (shared
  // libraries), it is just classified twice.
  thread_local std::unordered_map<const std::type_info*, unsigned> known;
  const std::type_info* type = &typeid(component);
  auto it = known.find(type);
  if (it == known.end()) it = known.emplace(type, Classify(component)).first;
  return it->second;
}

}  // namespace engine::ui
