#pragma once
// The UI as an engine module. Each frame it lays out the canvases, takes the touches (the
// mouse acts as touch 0) from the input module and sends pointer down / up / click / drag
// events to the topmost target under each pointer, and fills the renderer's overlay with the
// enabled canvases in sorting order. Add it after the input module, and register the
// components with RegisterUiTypes (UiTypes.h):
//   RegisterUiTypes(engine.registry());
//   engine.AddModule<UiModule>();
//
// Routing: the topmost graphic that catches pointers (later canvases in sort order, then
// later siblings, then children over their parent) decides; its nearest enabled handler on
// the way up gets the events. Disabled canvases and inactive objects catch nothing; a
// non-interactable button still catches the pointer but does not click. A drag that starts
// on a scroll list cancels the click of the button it started on. The selectable under the
// mouse is highlighted; keys and gamepad buttons move a focus (Navigation.h).

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScreenNote.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class Selectable;
class Overlay;
class Transform;

class UiModule : public EngineModule {
 public:
  UiModule();
  ~UiModule() override;
  UiModule(const UiModule&) = delete;
  UiModule& operator=(const UiModule&) = delete;

  // The UI module of the current engine, or null.
  static UiModule* Current();

  void BeginFrame() override;
  void Render() override;

  // Whether BeginFrame reads the input module's touches (tests feed Pointer instead).
  bool readInput = true;
  // How far (pixels) a held pointer moves before it drags.
  float dragThreshold = 10;

  // Sends one pointer event through the canvases now.
  void Pointer(int pointerId, const Vec2& position, TouchPhase phase);
  // Whether a pointer is down (went down and has not ended).
  bool IsPointerDown(int pointerId) const { return pointers_.contains(pointerId); }
  // Whether a pointer went down on an interactable control (a button, slider or list): such
  // a touch belongs to the UI for its whole life, the frame in which it ends included, and
  // game code that reads touches leaves it alone.
  bool IsPointerOnControl(int pointerId) const;

  // The topmost graphic that catches pointers at a screen position, or null.
  Graphic* Raycast(const Vec2& screenPosition);
  bool IsPointerOverUi(const Vec2& screenPosition) { return Raycast(screenPosition) != nullptr; }
  // The component that would take a press (or a drag) at a screen position, or null.
  Component* FindPressTarget(const Vec2& screenPosition);

  // Clicks the first active, interactable button on a shown canvas whose object has that
  // name (scripted input); false when there is none.
  bool PressButton(const std::string& objectName);

  // The note over every canvas ("Screenshot saved" after F12), and the text it shows now.
  ScreenNote& note() { return note_; }
  const std::string& noteShown() const;

  // The keyboard and gamepad focus.
  UiNavigation& navigation() { return navigation_; }
  const UiNavigation& navigation() const { return navigation_; }

  // Lays out every shown canvas (content size fitters, then layout groups).
  void UpdateLayout();
  // Adds the draws of every shown canvas, in sorting order.
  void Paint(Overlay& overlay);

 private:
  struct PointerState {
    PointerEventData data;
    Ref<Component> press;
    Ref<Component> drag;
    bool eligibleForClick = false;
    bool inside = false;
    bool onControl = false;
  };

  void ConnectRenderer();
  void Down(PointerState& s);
  void Move(PointerState& s);
  void Up(PointerState& s, bool canceled);
  void Hover(const Vec2& mousePosition);

  bool painterConnected_ = false;
  std::map<int, PointerState> pointers_;
  UiNavigation navigation_;
  ScreenNote note_;
  Ref<Selectable> hovered_;
  std::set<int> endedOnControl_;  // this frame
  // The shown canvases, refilled by each layout (which painting follows) and each raycast;
  // kept so a frame allocates nothing.
  std::vector<Canvas*> shownCanvases_, hitCanvases_;
  std::shared_ptr<UiModule*> self_;
};

}  // namespace engine
