#pragma once
// The controller of the menu scene, on its GUI root object. At scene start it makes sure a
// save exists, prepares the five windows, bounces the main window in and gives every button
// (but the shop's item panels) a press animation and a click; afterwards it slides between
// the windows on request and maps the back key to the current window's back action.

#include <cstdint>

#include "engine/core/Codec.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/foundation/CoroutineController.h"
#include "game/menu/MenuInfo.h"
#include "game/menu/MenuLevelSelect.h"
#include "game/menu/MenuMain.h"
#include "game/menu/MenuSettings.h"
#include "game/menu/MenuShop.h"
#include "game/windows/WindowSet.h"

namespace GUI::Menu {

class MenuSystem : public WindowSet {
 public:
  enum class Window : std::int32_t {
    Main = 0,
    LevelSelect = 1,
    Settings = 2,
    Shop = 3,
    Info = 4,
    AnalyticsCollection = 5,
    ConfirmationDialog = 6,
  };

  // Positions in the sound list.
  static constexpr int SOUND_PRESS = 0;
  static constexpr int SOUND_REFUSE = 1;
  static constexpr int SOUND_PURCHASE = 2;
  static constexpr int SOUND_BACK = 3;

  static inline engine::Ref<MenuSystem> Instance;

  MenuMain Main;
  MenuLevelSelect LevelSelect;
  MenuSettings Settings;
  MenuShop Shop;
  MenuInfo Info;
  Window CurrentActiveWindow = Window::Main;
  Window LastActiveWindow = Window::Main;

  // The scene-start sequence.
  void Awake() override;
  // The back key acts on the current window, then plays its sound; not while a scene changes.
  void Update() override;
  void OnDestroy() override;

  // Slides one window out and another in at the same time, after ending the slides under way.
  static void AnimateMovement(GUIBase& oldBase, const engine::Vec3& oldBaseTargetPos, GUIBase& newBase,
                              const engine::Vec3& newBaseTargetPos);
  // One slide; at its end the window's canvas is enabled or disabled as `disable` says.
  Coroutine::CoroutineController::Ptr Animate(GUIBase& base, const engine::Vec3& targetPos, bool disable);

  // The navigation transitions: from the main window to another one, and back.
  void Open(Window window);
  void ReturnToMain(Window window);

  // Scales a transform along the press curve over PressAnimationDuration of real time.
  void PressAnimation(engine::Transform& target) { Pop(target, 1.0f); }

 private:
  GUIBase& WindowFor(Window window);
  engine::Vec2 EntrySide(Window window) const;
  void Navigate(GUIBase& from, GUIBase& to, const engine::Vec2& entrySide, Window next);
  void StartEntrance();
  void MakeShopPreviews();

  int _framesShown = 0;  // frames of the menu so far, up to 2
  Coroutine::CoroutineController::Ptr _coroutineOld;
  Coroutine::CoroutineController::Ptr _coroutineNew;
};

// The name of a window as scripts and the report see it ("Main", "ConfirmationDialog", …).
const char* WindowName(MenuSystem::Window window);

}  // namespace GUI::Menu

template <>
struct engine::EnumNames<GUI::Menu::MenuSystem::Window> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Main", "LevelSelect", "Settings", "Shop",
                                          "Info", "AnalyticsCollection", "ConfirmationDialog"};
};
