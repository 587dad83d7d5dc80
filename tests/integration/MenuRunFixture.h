#pragma once
// The menu scene as the executable runs it, with the input a player gives through scripted
// events (presses, clicks, the back key) sent at the current time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "GameRunFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/PlayerController.h"
#include "game/progress/PlayerSkin.h"
#include "game/menu/ConfirmationDialog.h"
#include "game/menu/GUISettings.h"
#include "game/menu/MenuSystem.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveFileDecoder.h"
#include "game/progress/SceneSystem.h"
#include "game/progress/ServiceContainer.h"

namespace menutest {

using namespace runtest;
using GUI::Menu::MenuSystem;
using Window = MenuSystem::Window;

// Two levels of record: the menu's entry and level 1.
inline std::string Record(int points, bool level1Unlocked, const std::string& more = "") {
  return std::string("{\"LevelDataArray\": [{\"Unlocked\": false, \"Points\": 0, \"Time\": 0}, ") +
         "{\"Unlocked\": " + (level1Unlocked ? "true" : "false") + ", \"Points\": 0, \"Time\": 0}], " +
         "\"SkinUnlockedArray\": [true, false, false, false, false, false, false, false], " +
         "\"Points\": " + std::to_string(points) + more + "}";
}

class MenuRunTest : public GameRunTest {
 protected:
  void WriteSave(const std::string& record) {
    savetest::WriteFile(data / "save.dat", savetest::EncodeSaveText(record));
  }
  savetest::SaveLayers Save() { return savetest::DecodeSaveFile(data / "save.dat"); }

  // The menu, its entrance over; sliders are clicked on a larger screen.
  void StartMenu(int width = 320, int height = 180) {
    app::Options o = Options();
    o.width = width;
    o.height = height;
    o.frames = 100000;
    Start(o);
    Seconds(1.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Frames until the condition holds; false when it never did. Scenes load on a worker
  // thread in real time, so slow builds (sanitizers) take many quick frames.
  bool Until(const std::function<bool()>& condition, int maxFrames = 12000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      if (!run->Frame()) return false;
    }
    return condition();
  }

  // A scripted event now, taken in the next frame.
  void Send(engine::ScriptedEvent e) {
    e.at = engine::Time::unscaledTime();
    run->engine().FindModule<engine::InputModule>()->SetScript(engine::ScriptedInput({e}));
    Frames(1);
  }
  void Press(const std::string& button) {
    engine::ScriptedEvent e;
    e.kind = engine::ScriptedEvent::Kind::Press;
    e.name = button;
    Send(e);
  }
  void Key(engine::KeyCode key) {
    engine::ScriptedEvent e;
    e.kind = engine::ScriptedEvent::Kind::Key;
    e.key = key;
    Send(e);
  }
  void Back() { Key(engine::KeyCode::Escape); }
  void Click(const engine::Vec2& at) {
    engine::ScriptedEvent e;
    e.kind = engine::ScriptedEvent::Kind::Click;
    e.position = at;
    Send(e);
    Frames(2);  // the release
  }
  // Opens a window from the main menu and lets both slides end (the main window's is the
  // longer one).
  void Open(const std::string& button) {
    Press(button);
    Seconds(kSlide);
  }
  static constexpr double kSlide = 1.0;

  static MenuSystem& Menu() { return *MenuSystem::Instance; }
  static bool Shown(const GUI::GUIBase& window) {
    return window.CanvasObj->enabled() && window.CanvasObj->gameObject().activeInHierarchy();
  }
  static bool DialogShown() { return GUI::Menu::ConfirmationDialog::Instance->Canvas->enabled(); }
  // The file of the menu sound played last through the controller's own voice.
  static std::string LastSound() {
    const auto& clip = Menu().SoundController->AudioSource->clip;
    return clip ? clip->name() : std::string();
  }
  static void ClearSound() { Menu().SoundController->AudioSource->clip.reset(); }
  static bool SceneIs(int index) {
    return engine::Engine::Current().scenes().activeScene().buildIndex == index;
  }
  static bool CoverShown() { return Shown(System::LoadingSystem::Instance->Loading); }
  static engine::GameObject* Find(const std::string& name) { return engine::FindGameObject(name); }
  static std::string TextOf(const engine::Ref<engine::Text>& label) { return label->text; }
};

inline const GUI::Menu::GUISettings& Settings() {
  return *engine::FindGameObject("Settings")->GetComponent<GUI::Menu::GUISettings>();
}

}  // namespace menutest
