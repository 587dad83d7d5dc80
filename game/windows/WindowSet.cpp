/*
 * Runs the window table that a derived controller fills in. StartWindows comes before any sound is
 * wanted, because it looks up the SoundController; without one the sound methods do nothing.
 * AddPressFeedback then hooks the buttons that exist at that moment, and RouteBack turns the back
 * key into the current entry's action.
 */
#include "game/windows/WindowSet.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/progress/LoadingSystem.h"

namespace GUI {

namespace {

void ActivateCanvasObject(const GUIBase& window) {
  if (window.CanvasObj) window.CanvasObj->gameObject().SetActive(true);
}

void EnableCanvas(const GUIBase& window, bool enabled) {
  if (window.CanvasObj) window.CanvasObj->SetEnabled(enabled);
}

}  // namespace

// Without a LoadingSystem instance nothing counts as loading.
bool WindowSet::SceneLoading() {
  const auto* loading = System::LoadingSystem::Instance.Get();
  return loading && loading->IsLoading();
}

void WindowSet::StartWindows() {
  // Entries without a window are left out, so the canvas enabled below belongs to the first entry
  // that has a window, whatever its index in _windows.
  std::vector<GUIBase*> windows;
  for (const Entry& entry : _windows)
    if (entry.Window) windows.push_back(entry.Window);
  for (const GUIBase* window : windows) ActivateCanvasObject(*window);
  for (std::size_t i = 1; i < windows.size(); ++i) EnableCanvas(*windows[i], false);
  if (auto* loading = System::LoadingSystem::Instance.Get()) ActivateCanvasObject(loading->Loading);
  if (!windows.empty()) EnableCanvas(*windows.front(), true);

  SoundController = gameObject().GetComponent<Audio::SoundController>();
  for (GUIBase* window : windows) window->Initialize();
}

void WindowSet::AddPressFeedback(int pressSound, std::string_view skipPrefix, bool over) {
  for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(true)) {
    if (!skipPrefix.empty() && std::string_view(button->gameObject().name()).starts_with(skipPrefix)) continue;
    // A listener that runs earlier may destroy the button, so the click tests this reference
    // before using it.
    engine::Ref<engine::Button> pressed = button;
    button->onClick.AddListener([this, pressed, pressSound, over] {
      if (!pressed) return;
      Pop(pressed->transform(), 1.0f);
      if (over)
        PlaySoundOver(pressSound);
      else
        PlaySound(pressSound);
    });
  }
}

void WindowSet::RouteBack(std::size_t current, bool alsoPressed) {
  if (!(engine::Input::backKeyDown() || alsoPressed) || SceneLoading() || current >= _windows.size()) return;
  // The sound is read and the action copied before the call, so an action that changes _windows
  // cannot pull either away.
  const int sound = _windows[current].BackSound;
  if (const auto back = _windows[current].Back) back();
  PlaySound(sound);
}

void WindowSet::PlaySound(int index) {
  if (SoundController) SoundController->Play(SoundController->SoundAt(index));
}

void WindowSet::PlaySoundOver(int index) {
  if (SoundController) SoundController->PlayOver(SoundController->SoundAt(index));
}

// Ends at a local scale of 1 whatever the scale was before, so it suits only transforms that rest
// at 1.
void WindowSet::Pop(engine::Transform& target, float factor) {
  engine::Ref<engine::Transform> tr = &target;
  // Keeps the division below finite: 0.2 seconds gives a rate of 5, and zero or less gives about
  // 1000000.
  const float duration = PressAnimationDuration > 0 ? PressAnimationDuration : 1e-6f;
  Coroutine::CoroutineExtension::CreateCoroutine(
      *this, 1.0f / duration,
      [this, tr, factor](float t) {
        if (tr) tr->SetLocalScale(engine::Vec3(1) * (PressAnimationCurve.Evaluate(t) * factor));
      },
      [tr] {
        if (tr) tr->SetLocalScale(engine::Vec3(1));
      });
}

}  // namespace GUI
