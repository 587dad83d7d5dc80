#include "game/menu/MenuSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/AccessibilityPrefs.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/EasingFunction.h"
#include "game/menu/ConfirmationDialog.h"
#include "game/progress/SaveRecord.h"
#include "game/progress/ServiceContainer.h"
#include "game/replay/ReplayWatch.h"

namespace GUI::Menu {

namespace {

using Coroutine::CoroutineExtension;

// Showing and hiding goes through the canvas's enabled flag, not the object's active state; a
// window without a canvas is passed over.
void EnableCanvas(const GUIBase& window, bool enabled) {
  if (window.CanvasObj) window.CanvasObj->SetEnabled(enabled);
}

void FinishTween(Coroutine::CoroutineController::Ptr& tween) {
  if (tween) tween->Finish();
}

// Turns a duration into tween progress per second: 0.2 s gives 5. Zero or a negative duration is
// replaced by a millionth of a second, which avoids a division by zero and ends the tween almost
// at once.
float StepFor(float duration) { return 1.0f / (duration > 0 ? duration : 1e-6f); }

}  // namespace

const char* WindowName(MenuSystem::Window window) {
  // The cast to an unsigned type makes a negative value very large, so the single upper bound
  // check catches both ends: -1 and 7 both give "Main".
  const auto i = static_cast<std::size_t>(window);
  const auto& names = engine::EnumNames<MenuSystem::Window>::names;
  return i < std::size(names) ? names[i] : "Main";
}

void MenuSystem::Awake() {
  Instance = this;
  CurrentActiveWindow = Window::Main;
  LastActiveWindow = Window::Main;

  const System::SaveData save = System::LoadOrRecreate();

  // A window left by the back key goes back to the main window the way it came in.
  const auto back = [this](IReturnable& window) {
    return [this, &window] {
      LastActiveWindow = CurrentActiveWindow;
      if (window.OnReturn) window.OnReturn();
    };
  };
  _windows = {
      {&Main, [this] { if (Main.OnReturn) Main.OnReturn(); }, {0, 0}, SOUND_BACK},
      {&LevelSelect, back(LevelSelect), {0, 1}, SOUND_BACK},
      {&Settings, back(Settings), {-1, 0}, SOUND_BACK},
      {&Shop, back(Shop), {1, 0}, SOUND_BACK},
      {&Info, back(Info), {0, -1}, SOUND_BACK},
      {nullptr, {}, {0, 0}, SOUND_BACK},  // the analytics consent: the back key only clicks
      {nullptr, [] { if (auto* dialog = ConfirmationDialog::Instance.Get()) dialog->HideDialog(); }, {0, 0}, SOUND_BACK},
  };
  StartWindows();
  StartEntrance();
  // Back from watching a run: the level select it was started from.
  if (Replays::ReplayWatch::ReturnToLevelSelect) {
    Replays::ReplayWatch::ReturnToLevelSelect = false;
    Open(Window::LevelSelect);
  }
  // The shop's item panels ("Shop…") neither pulse nor click; the click goes over what plays,
  // so that the refusal or the purchase chime the same click started is not cut off.
  AddPressFeedback(SOUND_PRESS, "Shop", true);
  System::ServiceContainer::AdCount = save.AdCount;
}

void MenuSystem::OnDestroy() {
  // Clears the slot only while it still points here, so a controller that has since registered
  // itself stays reachable.
  if (Instance == this) Instance.Reset();
}

// The main window bounces up from half its height below the rest position; with reduced
// motion it is simply there.
void MenuSystem::StartEntrance() {
  if (!Main.Base || Accessibility::ReducedMotion()) return;
  const engine::Ref<engine::RectTransform> base = Main.Base;
  const engine::Vec3 from(0, -base->rect().height / 2, 0);
  const auto& bounce = Math::EasingFunction::FunctionMap().at(Math::EaseType::BounceOut);
  _coroutineOld = CoroutineExtension::CreateCoroutine(
      *this, StepFor(Main.Animation.Duration),
      [base, from, bounce](float t) {
        if (base) base->transform().SetLocalPosition(engine::math::Lerp(from, engine::Vec3(0), bounce(t)));
      },
      [base] {
        if (base) base->transform().SetLocalPosition(engine::Vec3(0));
      });
}

void MenuSystem::Update() {
  RouteBack(static_cast<std::size_t>(CurrentActiveWindow));
  MakeShopPreviews();
}

// The shop's pictures are made on the menu's second frame, after its first is shown: the menu
// holds from its start the memory its shop needs, rather than growing by it whenever the shop
// is first opened. Nothing is made where nothing is drawn; opening the shop makes them then.
void MenuSystem::MakeShopPreviews() {
  if (_framesShown > 1 || ++_framesShown < 2) return;
  engine::Engine* engine = engine::Engine::TryCurrent();
  const engine::RenderModule* render = engine ? engine->FindModule<engine::RenderModule>() : nullptr;
  if (render && !render->IsNull()) Shop.RenderPreviews();
}

void MenuSystem::AnimateMovement(GUIBase& oldBase, const engine::Vec3& oldBaseTargetPos, GUIBase& newBase,
                                 const engine::Vec3& newBaseTargetPos) {
  // Earlier tweens end before the canvases are enabled; otherwise a late completion of an old
  // slide could hide a window that the new slide needs.
  MenuSystem& menu = *Instance;
  FinishTween(menu._coroutineOld);
  FinishTween(menu._coroutineNew);
  EnableCanvas(oldBase, true);
  EnableCanvas(newBase, true);
  menu._coroutineOld = menu.Animate(oldBase, oldBaseTargetPos, false);
  menu._coroutineNew = menu.Animate(newBase, newBaseTargetPos, true);
}

Coroutine::CoroutineController::Ptr MenuSystem::Animate(GUIBase& base, const engine::Vec3& targetPos, bool disable) {
  const engine::Ref<engine::RectTransform> rect = base.Base;
  const engine::Ref<engine::Canvas> canvas = base.CanvasObj;
  const engine::Vec3 start = rect ? rect->transform().localPosition() : engine::Vec3(0);
  const auto& ease = Math::EasingFunction::FunctionMap().at(base.Animation.Easing);
  // With reduced motion the windows change places at the next step instead of sliding.
  const float duration = Accessibility::ReducedMotion() ? 0.0f : base.Animation.Duration;
  return CoroutineExtension::CreateCoroutine(
      *this, StepFor(duration),
      [rect, start, targetPos, ease](float t) {
        if (rect) rect->transform().SetLocalPosition(engine::math::Lerp(start, targetPos, ease(t)));
      },
      [rect, canvas, targetPos, disable] {
        if (rect) rect->transform().SetLocalPosition(targetPos);
        if (canvas) canvas->SetEnabled(disable);
      });
}

void MenuSystem::Open(Window window) {
  if (window == Window::Shop) Shop.RenderPreviews();
  Navigate(Main, WindowFor(window), EntrySide(window), window);
}

// The negated side puts Main opposite the leaving window's exit. For Shop, Main waits on the left
// while Shop leaves to the right, where it came from.
void MenuSystem::ReturnToMain(Window window) { Navigate(WindowFor(window), Main, -EntrySide(window), Window::Main); }

// The window being left snaps home, the target waits beside it on the entry side, then both
// slide by one window size (of the window being left).
void MenuSystem::Navigate(GUIBase& from, GUIBase& to, const engine::Vec2& entrySide, Window next) {
  // If Main measures 1920 by 1080 and Shop opens, the offset is (1920, 0): Shop slides from x =
  // 1920 to 0 and Main from 0 to -1920. Without a Base on the window being left the size is zero,
  // and both slides have no distance to cover.
  const engine::Vec2 size = from.Base ? engine::Vec2(from.Base->rect().width, from.Base->rect().height) : engine::Vec2(0);
  const engine::Vec3 offset(entrySide.x * size.x, entrySide.y * size.y, 0);
  if (from.Base) from.Base->transform().SetLocalPosition(engine::Vec3(0));
  if (to.Base) to.Base->transform().SetLocalPosition(offset);
  AnimateMovement(from, -offset, to, engine::Vec3(0));
  // Changes as soon as the slides start, so a back key pressed during them already acts on the
  // window coming in.
  CurrentActiveWindow = next;
}

GUIBase& MenuSystem::WindowFor(Window window) {
  const auto i = static_cast<std::size_t>(window);
  GUIBase* record = i < _windows.size() ? _windows[i].Window : nullptr;
  return record ? *record : Main;
}

engine::Vec2 MenuSystem::EntrySide(Window window) const {
  const auto i = static_cast<std::size_t>(window);
  return i < _windows.size() ? _windows[i].EntrySide : engine::Vec2(0);
}

}  // namespace GUI::Menu
