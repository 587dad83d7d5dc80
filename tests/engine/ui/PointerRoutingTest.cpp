// Which widget a pointer reaches: canvas state and order, sibling order, interactable,
// clicks, drags of scroll lists, pressing by name and the input module's touches.

#include <SDL2/SDL_events.h>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "UiFixture.h"

namespace engine::test {
namespace {

class PointerRoutingTest : public UiTest {
 protected:
  void SetUp() override {
    back_ = &MakeCanvas("Back", 0);
    front_ = &MakeCanvas("Front", 2);
    a_ = &MakeButton("A", back_->transform(), {400, 400}, {0, 0}, &clicksA_);
    b_ = &MakeButton("B", front_->transform(), {200, 200}, {0, 0}, &clicksB_);
  }
  // Clicks at the centre; which buttons took it.
  std::string TapCentre() {
    clicksA_ = clicksB_ = 0;
    Tap(kCentre);
    return std::string(clicksA_ ? "A" : "") + (clicksB_ ? "B" : "");
  }

  static constexpr Vec2 kCentre{960, 540};
  Canvas* back_ = nullptr;
  Canvas* front_ = nullptr;
  Button* a_ = nullptr;
  Button* b_ = nullptr;
  int clicksA_ = 0, clicksB_ = 0;
};

// Canvases of the same sorting order draw in hierarchy order: later roots and later children
// over earlier ones, whatever order they were enabled in.
TEST_F(PointerRoutingTest, CanvasesOfOneSortingOrderFollowTheHierarchy) {
  front_->sortingOrder = 0;
  auto names = [] {
    std::string out;
    for (Canvas* c : Canvas::ActiveRootCanvases()) out += c->gameObject().name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "Back Front ");
  GameObject& holder = world().CreateObject("Holder");
  GameObject& first = world().CreateObject("First", &holder.transform());
  GameObject& second = world().CreateObject("Second", &holder.transform());
  second.AddComponent<Canvas>();  // enabled before its elder sibling
  first.AddComponent<Canvas>();
  EXPECT_EQ(names(), "Back Front First Second ");
  back_->gameObject().SetActive(false);
  back_->gameObject().SetActive(true);  // enabled last, still first in the hierarchy
  EXPECT_EQ(names(), "Back Front First Second ");
  back_->sortingOrder = 1;
  EXPECT_EQ(names(), "Front First Second Back ");
}

TEST_F(PointerRoutingTest, TopmostShownInteractableTargetTakesTheClick) {
  EXPECT_EQ(TapCentre(), "B");

  front_->SetEnabled(false);  // a disabled canvas is neither drawn nor clickable
  EXPECT_EQ(TapCentre(), "A");
  front_->SetEnabled(true);

  front_->sortingOrder = -1;  // now below the other canvas
  EXPECT_EQ(TapCentre(), "A");
  front_->sortingOrder = 2;

  front_->gameObject().SetActive(false);
  EXPECT_EQ(TapCentre(), "A");
  front_->gameObject().SetActive(true);

  b_->gameObject().GetComponent<Image>()->raycastTarget = false;  // lets pointers through
  EXPECT_EQ(TapCentre(), "A");
  b_->gameObject().GetComponent<Image>()->raycastTarget = true;

  // A button that is not interactable still covers what lies below, but does not click.
  b_->interactable = false;
  EXPECT_EQ(TapCentre(), "");
  EXPECT_EQ(ui_->FindPressTarget(kCentre), b_);
  b_->interactable = true;

  b_->SetEnabled(false);  // a disabled button component: its image still covers A
  EXPECT_EQ(TapCentre(), "");
  b_->SetEnabled(true);

  // Outside B but inside A.
  clicksA_ = clicksB_ = 0;
  Tap({960 + 150, 540});
  EXPECT_EQ(clicksA_, 1);
  EXPECT_EQ(clicksB_, 0);
  EXPECT_EQ(ui_->Raycast({10, 10}), nullptr);
}

TEST_F(PointerRoutingTest, LaterSiblingsAndChildrenLieOnTop) {
  int clicksC = 0;
  Button& c = MakeButton("C", back_->transform(), {100, 100}, {-250, 0}, &clicksC);
  int clicksUnder = 0;
  MakeButton("Under", back_->transform(), {100, 100}, {-250, 0}, &clicksUnder);  // later sibling: on top
  Tap({710, 540});
  EXPECT_EQ(clicksC, 0);
  EXPECT_EQ(clicksUnder, 1);

  int clicksChild = 0;
  MakeButton("Child", a_->transform(), {50, 50}, {150, 150}, &clicksChild);
  Tap({960 + 150, 540 + 150});
  EXPECT_EQ(clicksChild, 1);
  EXPECT_EQ(clicksA_, 0);
  (void)c;
}

// A hit test sees every change made since the last one: graphics and objects that come, go
// or move, rectangles that change, inner canvases switched off.
TEST_F(PointerRoutingTest, HitTestsFollowWhatChangedSinceTheLastOne) {
  auto hit = [&] {
    Graphic* g = ui_->Raycast(kCentre);
    return g ? g->gameObject().name() : std::string("none");
  };
  EXPECT_EQ(hit(), "B");
  GameObject& plain = MakeRect("Plain", front_->transform(), {100, 100});
  EXPECT_EQ(hit(), "B") << "nothing on it catches a pointer";
  GameObject& inner = MakeRect("Inner", plain.transform(), {50, 50});
  EXPECT_EQ(hit(), "B");
  inner.AddComponent<Image>();
  EXPECT_EQ(hit(), "Inner") << "a graphic added below an object that had none";
  plain.transform().SetLocalPosition({300, 0, 0});
  EXPECT_EQ(hit(), "B") << "moved away with its parent";
  auto& innerRect = *inner.GetComponent<RectTransform>();
  innerRect.anchorMin = innerRect.anchorMax = {0, 0.5f};  // on its parent's left edge
  inner.transform().SetLocalPosition({50, 0, 0});
  EXPECT_EQ(hit(), "B");
  plain.GetComponent<RectTransform>()->sizeDelta = {700, 100};
  EXPECT_EQ(hit(), "Inner") << "its parent's rectangle grew, and its anchor moved along";
  auto& innerCanvas = plain.AddComponent<Canvas>();
  innerCanvas.SetEnabled(false);
  EXPECT_EQ(hit(), "B") << "a disabled canvas inside hides it";
  innerCanvas.SetEnabled(true);
  EXPECT_EQ(hit(), "Inner");
  inner.transform().SetParent(&back_->transform(), false);
  innerRect.anchorMin = innerRect.anchorMax = {0.5f, 0.5f};
  inner.transform().SetLocalPosition({0, 0, 0});
  EXPECT_EQ(hit(), "B") << "now on the canvas below";
  b_->gameObject().SetActive(false);
  EXPECT_EQ(hit(), "Inner");
  b_->gameObject().SetActive(true);
  world().Destroy(b_->gameObject());
  world().Destroy(inner);
  Frame();
  EXPECT_EQ(hit(), "A") << "what was destroyed catches nothing";
}

TEST_F(PointerRoutingTest, ClickNeedsDownAndUpOnTheSameButton) {
  ui_->Pointer(0, kCentre, TouchPhase::Began);
  EXPECT_EQ(b_->currentState(), Selectable::State::Pressed);
  ui_->Pointer(0, {10, 10}, TouchPhase::Moved);
  ui_->Pointer(0, {10, 10}, TouchPhase::Ended);
  EXPECT_EQ(clicksB_, 0);
  EXPECT_EQ(b_->currentState(), Selectable::State::Normal);

  ui_->Pointer(0, {10, 10}, TouchPhase::Began);  // down on nothing, up on the button
  ui_->Pointer(0, kCentre, TouchPhase::Ended);
  EXPECT_EQ(clicksB_, 0);

  ui_->Pointer(1, kCentre, TouchPhase::Began);  // a cancelled touch clicks nothing
  ui_->Pointer(1, kCentre, TouchPhase::Canceled);
  EXPECT_EQ(clicksB_, 0);

  // Two fingers at once, each on its own button.
  ui_->Pointer(0, kCentre, TouchPhase::Began);
  ui_->Pointer(1, {960 + 150, 540}, TouchPhase::Began);
  ui_->Pointer(1, {960 + 150, 540}, TouchPhase::Ended);
  ui_->Pointer(0, kCentre, TouchPhase::Ended);
  EXPECT_EQ(clicksA_, 1);
  EXPECT_EQ(clicksB_, 1);
}

TEST_F(PointerRoutingTest, PressedButtonIsTinted) {
  Image& image = *b_->gameObject().GetComponent<Image>();
  b_->colors.fadeDuration = 0;
  b_->colors.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
  ui_->Pointer(0, kCentre, TouchPhase::Began);
  EXPECT_FLOAT_EQ(image.drawColor().r, 0.5f);
  ui_->Pointer(0, kCentre, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(image.drawColor().r, 1.0f);
  b_->interactable = false;
  Frame();
  EXPECT_NEAR(image.drawColor().a, b_->colors.disabledColor.a, 1e-6f);
}

TEST_F(PointerRoutingTest, DragOnAListScrollsItAndCancelsTheButtonsClick) {
  // A 400 x 300 viewport holding a 400 x 900 column of three buttons.
  int clicks = 0;
  const ColumnList list = MakeColumnList(back_->transform(), {400, 300}, {-600, 0}, 300, 3, &clicks);
  RectTransform& contentRect = *list.content;
  ScrollRect& scroll = *list.scroll;
  Frame();
  const Vec2 start{360, 540};
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4f);

  ui_->Pointer(0, start, TouchPhase::Began);
  ui_->Pointer(0, start + Vec2(0, 5), TouchPhase::Moved);  // under the drag threshold
  ui_->Pointer(0, start + Vec2(0, 200), TouchPhase::Moved);
  ui_->Pointer(0, start + Vec2(0, 200), TouchPhase::Ended);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(contentRect.anchoredPosition().y, 200, 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - 200.0f / 600.0f, 1e-4f);

  // Dragging past the end stops at the end; dragging across is ignored.
  ui_->Pointer(0, start, TouchPhase::Began);
  ui_->Pointer(0, start + Vec2(300, 2000), TouchPhase::Moved);
  ui_->Pointer(0, start + Vec2(300, 2000), TouchPhase::Ended);
  EXPECT_NEAR(contentRect.anchoredPosition().y, 600, 1e-3f);
  EXPECT_NEAR(contentRect.anchoredPosition().x, 0, 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-4f);

  // The buttons moved with the list and take taps where they are now: the last one.
  Tap(start);
  EXPECT_EQ(clicks, 1);
  // The parts of the list outside the viewport catch nothing.
  EXPECT_EQ(ui_->FindPressTarget({360, 540 + 400}), nullptr);
}

TEST_F(PointerRoutingTest, FlungListGlidesOnAndStopsAtItsEnd) {
  GameObject& view = MakeRect("View", back_->transform(), {400, 300}, {-600, 0});
  view.AddComponent<Image>();
  GameObject& content = MakeRect("Content", view.transform(), {400, 1500});
  auto& contentRect = *content.GetComponent<RectTransform>();
  contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.5f, 1};
  content.AddComponent<Image>();
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.content = contentRect;
  Frame();

  // Drag up 20 pixels a frame, let go, and watch it run on.
  Vec2 p{360, 450};
  ui_->Pointer(0, p, TouchPhase::Began);
  for (int i = 0; i < 5; ++i) {
    p.y += 20;
    ui_->Pointer(0, p, TouchPhase::Moved);
    Frame();
  }
  ui_->Pointer(0, p, TouchPhase::Ended);
  const float released = contentRect.anchoredPosition().y;
  EXPECT_NEAR(released, 100, 1e-3f);
  Frame();
  const float firstStep = contentRect.anchoredPosition().y - released;
  EXPECT_GT(firstStep, 5);
  Frame();
  EXPECT_LT(contentRect.anchoredPosition().y - released - firstStep, firstStep);  // slowing down
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_GT(contentRect.anchoredPosition().y, released + 100);
  EXPECT_LE(contentRect.anchoredPosition().y, 1200 + 1e-3f);  // never past the end
  EXPECT_NEAR(scroll.velocity.y, 0, 1e-3f);

  // A finger going down stops a glide at once.
  scroll.velocity = {0, -3000};
  ui_->Pointer(0, p, TouchPhase::Began);
  const float held = contentRect.anchoredPosition().y;
  Frame();
  EXPECT_NEAR(contentRect.anchoredPosition().y, held, 1e-3f);
  ui_->Pointer(0, p, TouchPhase::Ended);
}

TEST_F(PointerRoutingTest, SliderFollowsTheDraggingPointer) {
  GameObject& go = MakeRect("Slider", back_->transform(), {500, 50}, {0, -400});
  go.AddComponent<Image>();
  auto& slider = go.AddComponent<Slider>();
  slider.SetMaxValue(100);
  int changes = 0;
  slider.onValueChanged.AddListener([&](float) { ++changes; });
  const float left = 960 - 250, y = 140;
  ui_->Pointer(0, {left + 100, y}, TouchPhase::Began);
  EXPECT_NEAR(slider.value(), 20, 1e-3f);
  ui_->Pointer(0, {left + 400, y + 80}, TouchPhase::Moved);  // off the slider, still dragging it
  EXPECT_NEAR(slider.value(), 80, 1e-3f);
  ui_->Pointer(0, {left + 900, y}, TouchPhase::Moved);
  EXPECT_NEAR(slider.value(), 100, 1e-3f);
  ui_->Pointer(0, {left + 950, y}, TouchPhase::Moved);  // still at the end: no change
  ui_->Pointer(0, {left + 950, y}, TouchPhase::Ended);
  EXPECT_EQ(changes, 3);

  slider.interactable = false;
  ui_->Pointer(0, {left + 100, y}, TouchPhase::Began);
  ui_->Pointer(0, {left + 100, y}, TouchPhase::Ended);
  EXPECT_NEAR(slider.value(), 100, 1e-3f);
}

TEST_F(PointerRoutingTest, PressByNameFindsTheFirstShownInteractableButton) {
  int first = 0, second = 0, third = 0;
  Button& hidden = MakeButton("ButtonResume", back_->transform(), {10, 10}, {0, 0}, &first);
  Button& off = MakeButton("ButtonResume", back_->transform(), {10, 10}, {0, 0}, &second);
  Button& shown = MakeButton("ButtonResume", front_->transform(), {10, 10}, {0, 0}, &third);
  hidden.gameObject().SetActive(false);
  off.interactable = false;
  EXPECT_TRUE(Input::Press("ButtonResume"));  // through the scripted-input hook
  EXPECT_EQ(std::tuple(first, second, third), std::tuple(0, 0, 1));

  front_->SetEnabled(false);
  EXPECT_FALSE(ui_->PressButton("ButtonResume"));
  off.interactable = true;
  EXPECT_TRUE(ui_->PressButton("ButtonResume"));
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(ui_->PressButton("NoSuchButton"));
  (void)shown;
}

TEST_F(PointerRoutingTest, PressHookStaysWithTheNewestEngine) {
  // A new game made before the old one is torn down (a restart) keeps the press hook.
  auto next = std::make_unique<Engine>(EngineOptions{.assets = FERROLUNE_TEST_FIXTURES "/ui/assets"});
  RegisterUiTypes(next->registry());
  next->AddModule<UiModule>();
  auto canvas = std::make_unique<GameObject>("Canvas");
  canvas->AddComponent<Canvas>();
  auto button = std::make_unique<GameObject>("ButtonPlay");
  int clicks = 0;
  button->AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  canvas->AdoptChild(std::move(button));
  next->world().Adopt(std::move(canvas));
  engine_.reset();
  EXPECT_TRUE(Input::Press("ButtonPlay"));
  EXPECT_EQ(clicks, 1);
}

// A touch that goes down on an interactable control belongs to the UI until the end of the
// frame it ends in; one on a plain image or a switched-off button does not.
TEST_F(PointerRoutingTest, APointerDownOnAControlBelongsToTheUiForItsWholeLife) {
  GameObject& panel = MakeRect("Panel", back_->transform(), {300, 300}, {-600, 0});
  panel.AddComponent<Image>();
  Button& off = MakeButton("Off", back_->transform(), {200, 200}, {600, 0});
  off.interactable = false;
  auto& slider = MakeRect("Slider", back_->transform(), {300, 40}, {0, -400}).AddComponent<Slider>();
  slider.gameObject().AddComponent<Image>();
  const struct {
    const char* what;
    Vec2 at;
    bool onControl;
  } cases[] = {
      {"a button", kCentre, true},
      {"a slider", {960, 140}, true},
      {"a plain image", {360, 540}, false},
      {"a button switched off", {1560, 540}, false},
      {"nothing", {100, 100}, false},
  };
  for (const auto& c : cases) {
    ui_->Pointer(3, c.at, TouchPhase::Began);
    EXPECT_EQ(ui_->IsPointerOnControl(3), c.onControl) << c.what;
    ui_->Pointer(3, c.at + Vec2(400, 0), TouchPhase::Moved);  // wherever it goes meanwhile
    EXPECT_EQ(ui_->IsPointerOnControl(3), c.onControl) << c.what;
    ui_->Pointer(3, c.at, TouchPhase::Ended);
    EXPECT_EQ(ui_->IsPointerOnControl(3), c.onControl) << c.what << ", in the frame it ends";
    EXPECT_FALSE(ui_->IsPointerOnControl(4));
    Frame();
    EXPECT_FALSE(ui_->IsPointerOnControl(3)) << c.what << ", after it ended";
  }
}

// The whole path: SDL mouse events through the input module's touches into the UI.
class InputRoutingTest : public UiTest {
 protected:
  InputRoutingTest() : UiTest(1920, 1080, true) {}
};

TEST_F(InputRoutingTest, MouseClickAndScriptedPressReachButtons) {
  InputModule& input = *input_;
  Canvas& canvas = MakeCanvas("Canvas");
  int clicks = 0, resumes = 0;
  MakeButton("Play", canvas.transform(), {200, 100}, {0, 300}, &clicks);  // centre at y 840 from the bottom
  MakeButton("ButtonResume", canvas.transform(), {200, 100}, {0, -300}, &resumes);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 960;
  e.button.y = 1080 - 840;  // SDL counts from the top
  input.HandleEvent(e);
  Frame();
  EXPECT_EQ(clicks, 0);
  e.type = SDL_MOUSEBUTTONUP;
  input.HandleEvent(e);
  Frame();
  EXPECT_EQ(clicks, 1);

  input.SetScript(ScriptedInput::Parse(ParseJson(R"([{"at": 0, "press": "ButtonResume"},
                                                     {"at": 0, "click": {"x": 960, "y": 840}}])", "script.json"),
                                       "script.json"));
  Frame();
  Frame();
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(input.unresolvedPresses().empty());
}

}  // namespace
}  // namespace engine::test
