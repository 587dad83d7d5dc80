/*
 * Fills the info window with the version and the text of a bundled file, and wires the way back to
 * the main menu. Desktop reads the file at once; other devices go through the LoadTextFile
 * coroutine, and both end in ShowFile.
 */
#include "game/menu/MenuInfo.h"

#include <future>

#include "engine/core/Application.h"
#include "engine/core/TextFile.h"
#include "game/foundation/CoroutineExtension.h"
#include "game/menu/MenuSystem.h"

namespace GUI::Menu {

void MenuInfo::Initialize() {
  const std::function<void()> back = [] { MenuSystem::Instance->ReturnToMain(MenuSystem::Window::Info); };
  if (Return) Return->onClick.AddListener(back);
  OnReturn = back;
  // The way back is wired before this, so it works even without a text field.
  if (!InfoText) return;

  InfoText->text = "Ferrolune V" + engine::Application::version() + "\n";
  const std::string path = (engine::Application::streamingAssetsPath() / PATH).string();
  if (engine::Application::deviceType() == engine::DeviceType::Desktop) {
    ShowFile(path, engine::ReadTextFile(path, MAX_TEXT_BYTES));
    return;
  }
  Coroutine::CoroutineExtension::CreateCoroutine(*MenuSystem::Instance, LoadTextFile(path));
}

// The path is taken by value because the coroutine outlives the call that started it.
engine::Routine MenuInfo::LoadTextFile(std::string path) {
#ifdef __EMSCRIPTEN__
  // The page has one thread; its files are in memory.
  ShowFile(path, engine::ReadTextFile(path, MAX_TEXT_BYTES));
  co_return;
#else
  // Reads on another thread while the coroutine polls once a frame, so the menu keeps running.
  std::future<engine::TextFileResult> request = std::async(std::launch::async, [path] { return engine::ReadTextFile(path, MAX_TEXT_BYTES); });
  while (request.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_yield engine::Wait::NextFrame();
  ShowFile(path, request.get());
#endif
}

void MenuInfo::ShowFile(const std::string& path, const engine::TextFileResult& file) {
  if (!InfoText) return;
  if (file.text) {
    InfoText->text += *file.text;
  } else {
    // Replaces the version line, whereas a successful read is appended to it.
    InfoText->text = ErrorText(path, file.error);
  }
}

std::string MenuInfo::ErrorText(const std::string& path, const std::string& error) {
  return path + " could not be read. Error:\n" + error;
}

}  // namespace GUI::Menu
