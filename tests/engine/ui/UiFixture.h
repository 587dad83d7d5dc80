#pragma once
// An engine with the UI registered and its module running on a fixed screen size, plus
// helpers that build canvases and widgets in code.

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Screen.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"

namespace engine::test {

class UiTest : public ::testing::Test {
 protected:
  // With input, the UI reads the input module's touches; without, tests call Pointer.
  explicit UiTest(int width = 1920, int height = 1080, bool withInput = false) {
    Screen::Set(width, height);
    engine_ = std::make_unique<Engine>(EngineOptions{.assets = FERROLUNE_TEST_FIXTURES "/ui/assets", .fixedDeltaTime = 0.02f});
    RegisterUiTypes(engine_->registry());
    if (withInput) {
      input_ = &engine_->AddModule<InputModule>();
      input_->SetScreenSize(width, height);
    }
    ui_ = &engine_->AddModule<UiModule>();
    ui_->readInput = withInput;
  }

  World& world() { return engine_->world(); }
  void Frame(float dt = 0.02f) { engine_->RunFrame(dt); }

  // A root canvas covering the screen, scaled from 1920 x 1080 when scaled is set.
  Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0, bool scaled = true) {
    auto go = std::make_unique<GameObject>(name);
    auto& canvas = go->AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    if (scaled) go->AddComponent<CanvasScaler>();
    world().Adopt(std::move(go));
    return canvas;
  }

  // An object with a RectTransform of that size, centred on its anchor point plus position.
  GameObject& MakeRect(const std::string& name, Transform& parent, Vec2 size, Vec2 position = {0, 0}) {
    auto go = std::make_unique<GameObject>(name);
    auto& rt = go->AddComponent<RectTransform>();
    rt.sizeDelta = size;
    go->transform().SetLocalPosition({position.x, position.y, 0});
    return world().Adopt(std::move(go), &parent);
  }

  // An image with a button on it; counts its clicks.
  Button& MakeButton(const std::string& name, Transform& parent, Vec2 size, Vec2 position, int* clicks = nullptr) {
    GameObject& go = MakeRect(name, parent, size, position);
    go.AddComponent<Image>();
    auto& button = go.AddComponent<Button>();
    if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }

  // A vertical scroll list without inertia: an image viewport of that size holding a column
  // of `count` buttons of the viewport's width, laid out from the top.
  struct ColumnList {
    GameObject* view;
    RectTransform* content;
    ScrollRect* scroll;
    std::vector<Button*> items;
  };
  ColumnList MakeColumnList(Transform& parent, Vec2 viewSize, Vec2 position, float itemHeight, int count,
                            int* clicks = nullptr) {
    ColumnList list{};
    list.view = &MakeRect("View", parent, viewSize, position);
    list.view->AddComponent<Image>();
    GameObject& content = MakeRect("Content", list.view->transform(), {0, 0});
    list.content = content.GetComponent<RectTransform>();
    list.content->anchorMin = {0, 1};
    list.content->anchorMax = {1, 1};
    list.content->pivot = {0.5f, 1};
    content.AddComponent<VerticalLayoutGroup>();
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < count; ++i)
      list.items.push_back(&MakeButton("Item", content.transform(), {viewSize.x, itemHeight}, {0, 0}, clicks));
    list.scroll = &list.view->AddComponent<ScrollRect>();
    list.scroll->content = *list.content;
    list.scroll->inertia = false;
    return list;
  }

  // A tap: down and up at one screen position.
  void Tap(Vec2 p, int pointer = 0) {
    ui_->Pointer(pointer, p, TouchPhase::Began);
    ui_->Pointer(pointer, p, TouchPhase::Ended);
  }

  std::unique_ptr<Engine> engine_;
  InputModule* input_ = nullptr;
  UiModule* ui_ = nullptr;
};

}  // namespace engine::test
