#pragma once
// A level scene with the real in-game GUI prefab: the menu's loading cover survives into it,
// a stand-in game manager and ball hold what the windows read, and the GUI's six sounds are
// short silent clips named "0" … "5", so a test can tell which one played last.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/foundation/SoundController.h"
#include "game/ingame/GameGUISystem.h"
#include "game/ingame/InGameTypes.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"

namespace ingametest {

using GUI::Game::GameGUISystem;
using Window = GameGUISystem::Window;

class InGameTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    engine::Screen::Set(1920, 1080);
    engine::EngineOptions o;
    o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/../game/ingame/assets";
    o.headless = true;
    o.seed = 3;
    o.waitForLoads = true;
    engine = std::make_unique<engine::Engine>(o);
    engine::RegisterUiTypes(engine->registry());
    engine::AudioOptions a;
    a.useDevice = false;
    a.renderEachFrame = false;
    audio = &engine::CreateAudio(*engine, a);
    Game::RegisterGameTypes(*engine);
    if (!engine->registry().Find("GameGUISystem")) Game::RegisterInGameTypes(engine->registry());
    input = &engine->AddModule<engine::InputModule>();
    input->SetScreenSize(1920, 1080);
    ui = &engine->AddModule<engine::UiModule>();

    engine->scenes().LoadScene(0);
    loading = System::LoadingSystem::Instance.Get();
    ASSERT_NE(loading, nullptr);

    // What the windows read of the game manager; it never runs here.
    auto& managerObject = engine->world().CreateObject("GameManager");
    managerObject.SetActive(false);
    engine::DontDestroyOnLoad(managerObject);
    manager = &managerObject.AddComponent<System::GameManager>();
    System::GameManager::Instance = manager;
  }

  void TearDown() override {
    engine::Time::SetTimeScale(1);
    engine.reset();
  }

  // Loads a level at once, puts a ball in it and creates the GUI, as a level start does.
  void StartLevel(int index = 1) {
    engine->scenes().LoadScene(index);
    System::LoadingSystem::CurrentScene = index;
    engine::Time::SetTimeScale(1);

    auto& ballObject = engine->world().CreateObject("Ball");
    ballObject.SetActive(false);  // a stand-in: it takes no input and no physics
    ballSounds = &ballObject.AddComponent<Audio::SoundController>();
    ball = &ballObject.AddComponent<Player::PlayerController>();
    ball->SoundController = ballSounds;
    Player::PlayerController::Instance = ball;

    auto prefab = engine->resources().Load<engine::Prefab>("prefabs/GameGUI.prefab");
    guiObject = &engine::Instantiate(*prefab);
    gui = guiObject->GetComponent<GameGUISystem>();
    ASSERT_NE(gui, nullptr);
    ASSERT_EQ(GameGUISystem::Instance.Get(), gui);

    ASSERT_GE(gui->SoundController->Sounds.size(), 6u);
    for (std::size_t i = 0; i < gui->SoundController->Sounds.size(); ++i)
      gui->SoundController->Sounds[i].Clip = std::make_shared<engine::AudioClip>(
          std::to_string(i), 1, 22050, std::vector<std::int16_t>(220, 0));
    ClearSound();
  }

  void Frame(float dt = kFrame) { engine->RunFrame(dt); }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  // The back key, pressed in the next frame.
  void Back() {
    engine::ScriptedEvent e;
    e.at = engine::Time::unscaledTime();
    e.kind = engine::ScriptedEvent::Kind::Key;
    e.key = engine::KeyCode::Escape;
    input->SetScript(engine::ScriptedInput({e}));
    Frame();
  }

  // Clicks the first shown button with that object name, as a scripted press does.
  bool Press(const std::string& name) { return ui->PressButton(name); }

  // The GUI sound played last ("0" … "5"), or "" when none played since the last clear.
  std::string LastSound() const {
    const auto& clip = gui->SoundController->AudioSource->clip;
    return clip ? clip->name() : std::string();
  }
  void ClearSound() { gui->SoundController->AudioSource->clip.reset(); }

  static bool Shown(const GUI::GUIBase& window) {
    return window.CanvasObj->enabled() && window.CanvasObj->gameObject().activeInHierarchy();
  }
  bool CoverShown() const { return Shown(loading->Loading); }

  std::unique_ptr<engine::Engine> engine;
  engine::AudioModule* audio = nullptr;
  engine::InputModule* input = nullptr;
  engine::UiModule* ui = nullptr;
  System::LoadingSystem* loading = nullptr;
  System::GameManager* manager = nullptr;
  Player::PlayerController* ball = nullptr;
  Audio::SoundController* ballSounds = nullptr;
  engine::GameObject* guiObject = nullptr;
  GameGUISystem* gui = nullptr;
};

}  // namespace ingametest
