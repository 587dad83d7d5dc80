/*
 * Gives static access to the current engine's folders, run options and window state. Most calls
 * forward straight to Engine::Current(); the two window queries use TryCurrent() instead, so they
 * have an answer even when no engine exists.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

std::filesystem::path Application::persistentDataPath() { return Engine::Current().options().dataDir; }
std::filesystem::path Application::streamingAssetsPath() { return Engine::Current().resources().root() / "StreamingAssets"; }
std::filesystem::path Application::assetsPath() { return Engine::Current().resources().root(); }
std::string Application::version() { return FERROLUNE_VERSION; }
bool Application::isHeadless() { return Engine::Current().options().headless; }
DeviceType Application::deviceType() {
#ifdef __EMSCRIPTEN__
  // A page on a touch screen is a phone or a tablet.
  static const bool touch = EM_ASM_INT({ return ('ontouchstart' in window || navigator.maxTouchPoints > 0) ? 1 : 0; }) != 0;
  // The browser is asked once, on the first call, and the answer is kept for the rest of the run.
  return touch ? DeviceType::Handheld : DeviceType::Desktop;
#else
  return DeviceType::Desktop;
#endif
}
void Application::Quit() { Engine::Current().Quit(); }

bool Application::isFocused() {
  Engine* e = Engine::TryCurrent();
  // Without an engine the application counts as focused.
  return !e || e->windowState().focused;
}
bool Application::isMinimized() {
  Engine* e = Engine::TryCurrent();
  // Without an engine it counts as not minimised.
  return e && e->windowState().minimized;
}
void Application::SetFocused(bool focused) { Engine::Current().windowState().focused = focused; }
void Application::SetMinimized(bool minimized) { Engine::Current().windowState().minimized = minimized; }

}  // namespace engine
