#include "game/menu/MenuSystem.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/foundation/EasingFunction.h"
#include "game/menu/ConfirmationDialog.h"
#include "game/progress/SaveRecord.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/ServiceContainer.h"

namespace GUI::Menu {

namespace {

using Coroutine::CoroutineExtension;

void EnableCanvas(const GUIBase& window, bool enabled) {
  if (window.CanvasObj) window.CanvasObj->SetEnabled(enabled);
}

void ActivateCanvasObject(const GUIBase& window) {
  if (window.CanvasObj) window.CanvasObj->gameObject().SetActive(true);
}

void FinishTween(Coroutine::CoroutineController::Ptr& tween) {
  if (tween) tween->Finish();
}

float StepFor(float duration) { return 1.0f / (duration > 0 ? duration : 1e-6f); }

// Where a window comes in from when the main window opens it; its return leaves that way.
engine::Vec2 EntrySide(MenuSystem::Window window) {
  using Window = MenuSystem::Window;
  switch (window) {
    case Window::LevelSelect: return {0, 1};
    case Window::Settings: return {-1, 0};
    case Window::Shop: return {1, 0};
    case Window::Info: return {0, -1};
    default: return {0, 0};
  }
}

// While the cover comes in and the scene loads, the windows take no back key; once the menu
// runs, also under the cover sliding out, it acts as in play.
bool SceneLoading() {
  const auto* loading = System::LoadingSystem::Instance.Get();
  return loading && loading->IsLoading();
}

}  // namespace

const char* WindowName(MenuSystem::Window window) {
  const auto i = static_cast<std::size_t>(window);
  const auto& names = engine::EnumNames<MenuSystem::Window>::names;
  return i < std::size(names) ? names[i] : "Main";
}

void MenuSystem::Awake() {
  Instance = this;
  CurrentActiveWindow = Window::Main;
  LastActiveWindow = Window::Main;

  const System::SaveData save = System::LoadOrRecreate();

  const GUIBase* windows[] = {&Main, &LevelSelect, &Settings, &Shop, &Info};
  for (const GUIBase* window : windows) ActivateCanvasObject(*window);
  for (const GUIBase* window : {windows[1], windows[2], windows[3], windows[4]}) EnableCanvas(*window, false);
  if (auto* loading = System::LoadingSystem::Instance.Get()) ActivateCanvasObject(loading->Loading);
  EnableCanvas(Main, true);

  Main.Initialize();
  LevelSelect.Initialize();
  Settings.Initialize();
  Shop.Initialize();
  Info.Initialize();

  SoundController = gameObject().GetComponent<Audio::SoundController>();
  StartEntrance();
  AddPressFeedback();
  System::ServiceContainer::AdCount = save.AdCount;
}

void MenuSystem::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

// The main window bounces up from half its height below the rest position.
void MenuSystem::StartEntrance() {
  if (!Main.Base) return;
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

// Every button below the controller, those the windows created included, pulses and clicks
// after its own listener; the shop's item panels ("Shop…") do neither.
void MenuSystem::AddPressFeedback() {
  for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(true)) {
    if (std::string_view(button->gameObject().name()).starts_with("Shop")) continue;
    engine::Ref<engine::Button> pressed = button;
    button->onClick.AddListener([this, pressed] {
      if (!pressed) return;
      PressAnimation(pressed->transform());
      PlayPressSound();
    });
  }
}

void MenuSystem::Update() {
  if (!engine::Input::backKeyDown() || SceneLoading()) return;
  switch (CurrentActiveWindow) {
    case Window::Main:
      if (Main.OnReturn) Main.OnReturn();
      break;
    case Window::LevelSelect:
    case Window::Settings:
    case Window::Shop:
    case Window::Info:
      LastActiveWindow = CurrentActiveWindow;
      if (IReturnable* window = ReturnableFor(CurrentActiveWindow); window && window->OnReturn) window->OnReturn();
      break;
    case Window::AnalyticsCollection: break;
    case Window::ConfirmationDialog:
      if (auto* dialog = ConfirmationDialog::Instance.Get()) dialog->HideDialog();
      break;
  }
  PlaySound(SOUND_BACK);
}

void MenuSystem::AnimateMovement(GUIBase& oldBase, const engine::Vec3& oldBaseTargetPos, GUIBase& newBase,
                                 const engine::Vec3& newBaseTargetPos) {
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
  return CoroutineExtension::CreateCoroutine(
      *this, StepFor(base.Animation.Duration),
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

void MenuSystem::ReturnToMain(Window window) { Navigate(WindowFor(window), Main, -EntrySide(window), Window::Main); }

// The window being left snaps home, the target waits beside it on the entry side, then both
// slide by one window size (of the window being left).
void MenuSystem::Navigate(GUIBase& from, GUIBase& to, const engine::Vec2& entrySide, Window next) {
  const engine::Vec2 size = from.Base ? engine::Vec2(from.Base->rect().width, from.Base->rect().height) : engine::Vec2(0);
  const engine::Vec3 offset(entrySide.x * size.x, entrySide.y * size.y, 0);
  if (from.Base) from.Base->transform().SetLocalPosition(engine::Vec3(0));
  if (to.Base) to.Base->transform().SetLocalPosition(offset);
  AnimateMovement(from, -offset, to, engine::Vec3(0));
  CurrentActiveWindow = next;
}

GUIBase& MenuSystem::WindowFor(Window window) {
  switch (window) {
    case Window::LevelSelect: return LevelSelect;
    case Window::Settings: return Settings;
    case Window::Shop: return Shop;
    case Window::Info: return Info;
    default: return Main;
  }
}

IReturnable* MenuSystem::ReturnableFor(Window window) {
  switch (window) {
    case Window::Main: return &Main;
    case Window::LevelSelect: return &LevelSelect;
    case Window::Settings: return &Settings;
    case Window::Shop: return &Shop;
    case Window::Info: return &Info;
    default: return nullptr;
  }
}

void MenuSystem::PlaySound(int index) {
  if (SoundController) SoundController->Play(SoundController->SoundAt(index));
}

// The click goes over what plays, so that the refusal or the purchase chime the same click
// started is not cut off.
void MenuSystem::PlayPressSound() {
  if (SoundController) SoundController->PlayOver(SoundController->SoundAt(SOUND_PRESS));
}

void MenuSystem::PressAnimation(engine::Transform& target) {
  const engine::Ref<engine::Transform> tr = &target;
  CoroutineExtension::CreateCoroutine(
      *this, StepFor(PressAnimationDuration),
      [this, tr](float t) {
        if (tr) tr->SetLocalScale(engine::Vec3(1) * PressAnimationCurve.Evaluate(t));
      },
      [tr] {
        if (tr) tr->SetLocalScale(engine::Vec3(1));
      });
}

}  // namespace GUI::Menu
