/*
 * Answers questions about the running program by forwarding to the current engine's options,
 * resources and window state, and keeps no state of its own. The focus and minimised setters write
 * the same window state that the getters read.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {

std::filesystem::path Application::persistentDataPath() { return Engine::Current().options().dataDir; }
std::filesystem::path Application::streamingAssetsPath() { return Engine::Current().resources().root() / "StreamingAssets"; }
std::filesystem::path Application::assetsPath() { return Engine::Current().resources().root(); }
std::string Application::version() { return FERROLUNE_VERSION; }
bool Application::isHeadless() { return Engine::Current().options().headless; }
DeviceType Application::deviceType() { return DeviceType::Desktop; }
void Application::Quit() { Engine::Current().Quit(); }

bool Application::isFocused() {
  Engine* e = Engine::TryCurrent();
  // Without an engine the program counts as focused, and below as not minimised, so these two can
  // be asked before one exists.
  return !e || e->windowState().focused;
}
bool Application::isMinimized() {
  Engine* e = Engine::TryCurrent();
  return e && e->windowState().minimized;
}
void Application::SetFocused(bool focused) { Engine::Current().windowState().focused = focused; }
void Application::SetMinimized(bool minimized) { Engine::Current().windowState().minimized = minimized; }

}  // namespace engine
