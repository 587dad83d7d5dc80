#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Advertising.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/GameManager.h"
#include "game/level/MobileTouch.h"
#include "game/level/PlayerController.h"
#include "game/progress/AdManager.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveFileDecoder.h"

using namespace runtest;

namespace {

constexpr const char* kEndingLevel = "scenes/levels/Level 10.scene";

// Rolls to the right, off the meadow and into the drop.
constexpr const char* kFall = R"([{"at": 2.5, "axis": "Horizontal", "value": 1}])";

const engine::OrderedJson& LevelEntry(const savetest::SaveLayers& save, int level) {
  return save.record.at("LevelDataArray").at(static_cast<std::size_t>(level));
}

}  // namespace

// Frames a second of wall-clock time; physics keeps its fixed step whatever the frame rate.
class EveryLevelTest : public GameRunTest, public ::testing::WithParamInterface<int> {};

// Every level of the build, played in order on one data folder, is won by the autopilot; the
// save then holds every level unlocked with its best time and points, and all points earned.
TEST_P(EveryLevelTest, TheAutopilotWinsEveryLevelInOrderAndTheSaveHoldsTheResults) {
  const float fps = static_cast<float>(GetParam());
  const int levels = BuildLevelCount();
  ASSERT_GE(levels, 1);
  int earned = 0;
  for (int level = 1; level <= levels; ++level) {
    app::Options o = Options();
    o.level = level;
    o.autopilot = true;
    o.fixedDeltaTime = 1.0f / fps;
    o.frames = static_cast<std::int64_t>(300 * fps);  // the longest level takes 3 minutes
    o.report = data / "report.json";
    Start(o);
    ASSERT_EQ(run->engine().scenes().sceneCountInBuildSettings() - 1, levels);
    const std::string name = run->engine().scenes().PathOf(level);
    ASSERT_EQ(Play(), 0) << name << ": " << run->error();

    const auto report = Report();
    ASSERT_EQ(report["result"], "won") << name << " is not won by the autopilot";
    const auto save = savetest::DecodeSaveFile(data / "save.dat");
    // The ending level is won at its portal; the autopilot rolls on through the ending's gate
    // to the next level, and the run ends with that one won.
    if (name == kEndingLevel && level < levels) {
      const auto& entry = LevelEntry(save, level);
      EXPECT_GT(entry.at("Points").get<int>(), 0) << name;
      EXPECT_GT(entry.at("Time").get<double>(), 0) << name;
      EXPECT_TRUE(LevelEntry(save, level + 1).at("Unlocked").get<bool>()) << "after " << name;
      earned += entry.at("Points").get<int>();
      ++level;
    }
    const std::string reached = run->engine().scenes().PathOf(level);
    EXPECT_EQ(report["scene"], level) << name;
    EXPECT_EQ(report["window"], "Win") << reached;
    const int points = report["points"];
    const double time = report["levelTime"];
    EXPECT_GT(points, 0) << reached;
    EXPECT_GT(time, 0) << reached;

    // The save keeps the points of the win; a gem the ball still rolls through in the moments
    // after it counts on the HUD only.
    const auto& entry = LevelEntry(save, level);
    const int saved = entry.at("Points");
    EXPECT_GT(saved, 0) << reached;
    EXPECT_LE(saved, points) << reached;
    earned += saved;
    EXPECT_NEAR(entry.at("Time").get<double>(), time, 1e-6) << reached;
    if (level < levels) {
      EXPECT_TRUE(LevelEntry(save, level + 1).at("Unlocked").get<bool>()) << "after " << reached;
    }
  }

  const auto save = savetest::DecodeSaveFile(data / "save.dat");
  for (int level = 1; level <= levels; ++level) {
    const auto& entry = LevelEntry(save, level);
    EXPECT_TRUE(entry.at("Unlocked").get<bool>()) << "level " << level;
    EXPECT_GT(entry.at("Points").get<int>(), 0) << "level " << level;
    EXPECT_GT(entry.at("Time").get<double>(), 0.01) << "level " << level;
  }
  EXPECT_EQ(save.record.at("TotalPoints"), earned);
  EXPECT_EQ(save.record.at("Points"), earned);
}
INSTANTIATE_TEST_SUITE_P(FrameRates, EveryLevelTest, ::testing::Values(240, 60, 40, 30, 20),
                         [](const auto& p) { return std::to_string(p.param) + "fps"; });

// The levels that teach are won by a first-time player with keys within three attempts, for
// every seed of the newcomer model's aim and timing.
TEST_F(GameRunTest, AFallLosesAndLeavesTheSaveAsItWas) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 120;
  Start(o);
  Play();  // the first attempt writes the default record
  const std::string before = savetest::ReadFile(data / "save.dat");
  ASSERT_FALSE(before.empty());

  o.frames = 900;
  o.inputScript = Script(kFall);
  o.report = data / "report.json";
  Start(o);
  ASSERT_EQ(Play(), 0);
  const auto report = Report();
  EXPECT_EQ(report["result"], "lost");
  EXPECT_EQ(report["window"], "Lose");
  EXPECT_TRUE(report["levelTime"].is_null());
  EXPECT_EQ(savetest::ReadFile(data / "save.dat"), before);
}

TEST_F(GameRunTest, EscapePausesAndResumeGoesOn) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 300;
  o.report = data / "report.json";
  o.inputScript = Script(R"([{"at": 2.5, "axis": "Vertical", "value": 1}, {"at": 4, "key": "Escape"}])");
  Start(o);
  ASSERT_EQ(Play(), 0);
  auto report = Report();
  EXPECT_EQ(report["window"], "Pause");
  EXPECT_EQ(report["timeScale"], 0.0);
  EXPECT_EQ(report["result"], "none");

  o.frames = 420;
  o.inputScript = Script(R"([{"at": 4, "key": "Escape"}, {"at": 5, "press": "ButtonResume"}])");
  Start(o);
  ASSERT_EQ(Play(), 0);
  report = Report();
  EXPECT_EQ(report["window"], "Main");
  EXPECT_EQ(report["timeScale"], 1.0);
}

// The level runs while the cover slides out over it: the back key pauses then, as the pause
// button does, and plays its sound.
TEST_F(GameRunTest, EscapeUnderTheCoverSlidingOutPausesLikeThePauseButton) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 600;
  Start(o);
  while (!Player::PlayerController::Instance) ASSERT_TRUE(run->Frame());
  ASSERT_TRUE(Frames(3));
  auto& loading = *System::LoadingSystem::Instance;
  ASSERT_TRUE(loading.Loading.CanvasObj->enabled()) << "the cover is still on its way out";
  ASSERT_FALSE(loading.IsLoading());

  auto& gui = *GUI::Game::GameGUISystem::Instance;
  gui.SoundController->AudioSource->clip.reset();
  engine::ScriptedEvent escape;
  escape.at = engine::Time::unscaledTime();
  escape.kind = engine::ScriptedEvent::Kind::Key;
  escape.key = engine::KeyCode::Escape;
  run->engine().FindModule<engine::InputModule>()->SetScript(engine::ScriptedInput({escape}));
  ASSERT_TRUE(Frames(1));

  EXPECT_EQ(gui.CurrentActiveWindow, GUI::Game::GameGUISystem::Window::Pause);
  EXPECT_FALSE(gui.Main.CanvasObj->enabled());
  EXPECT_TRUE(gui.Pause.CanvasObj->enabled());
  EXPECT_FALSE(gui.Main.MobileTouch->enabled());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(gui.SoundController->AudioSource->clip, gui.SoundController->Sounds.at(5).Clip);
  // The cover goes on out on real time over the paused level.
  for (int i = 0; i < 120 && loading.Loading.CanvasObj->enabled(); ++i) ASSERT_TRUE(run->Frame());
  EXPECT_FALSE(loading.Loading.CanvasObj->enabled());
  EXPECT_EQ(gui.CurrentActiveWindow, GUI::Game::GameGUISystem::Window::Pause);
}

TEST_F(GameRunTest, ADeathAfterAWinIsIgnored) {
  app::Options o = Options();
  o.level = 1;
  o.autopilot = true;
  o.frames = 7200;
  Start(o);
  while (run->session().result() == app::AttemptResult::None) ASSERT_TRUE(run->Frame());
  ASSERT_EQ(run->session().result(), app::AttemptResult::Won);
  const std::string saved = savetest::ReadFile(data / "save.dat");
  const int points = System::GameManager::Instance->Points;

  auto& ball = *Player::PlayerController::Instance;
  ball.OnLose.Invoke();
  Frames(30);
  EXPECT_FALSE(ball.IsDead);
  EXPECT_EQ(run->session().result(), app::AttemptResult::Won);
  EXPECT_EQ(System::GameManager::Instance->Points, points);
  EXPECT_EQ(savetest::ReadFile(data / "save.dat"), saved);

  // Nor does a second win count twice.
  ball.OnWin.Invoke();
  Frames(5);
  EXPECT_EQ(savetest::ReadFile(data / "save.dat"), saved);
}

// Restarting while the dead ball burns away: the new ball stands fully covered by its skin.
TEST_F(GameRunTest, ARestartDuringTheDeathDissolveCoversTheNewBall) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 3000;
  o.inputScript = Script(kFall);
  Start(o);
  while (!Player::PlayerController::Instance || !Player::PlayerController::Instance->IsDead) ASSERT_TRUE(run->Frame());
  Frames(20);  // partway through the burn
  auto& manager = *System::GameManager::Instance;
  const float burning = manager.DissolveMaterial->GetFloat(System::GameManager::Dissolve());
  ASSERT_GT(burning, 0.0f);
  ASSERT_LT(burning, 1.5f);
  const engine::Ref<Player::PlayerController> dead = Player::PlayerController::Instance;

  engine::Input::ClearVirtualAxis("Horizontal");
  System::LoadingSystem::Instance->Restart();
  while (!Player::PlayerController::Instance || Player::PlayerController::Instance.Get() == dead.Get())
    ASSERT_TRUE(run->Frame());
  // Long enough for the old burn to have ended and swapped the look, had it gone on.
  auto& look = *Player::PlayerController::Instance->gameObject().GetComponentInChildren<engine::Renderer>();
  for (int frame = 0; frame < 150; ++frame) {
    ASSERT_TRUE(run->Frame());
    ASSERT_FLOAT_EQ(manager.DissolveMaterial->GetFloat(System::GameManager::Dissolve()), 1.5f) << "frame " << frame;
    ASSERT_EQ(look.sharedMaterials().size(), 2u) << "frame " << frame;
  }
  EXPECT_FALSE(Player::PlayerController::Instance->IsDead);
}

TEST_F(GameRunTest, AnAdvertPutsUpItsCardForItsTime) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 3000;
  Start(o);
  while (!Player::PlayerController::Instance) ASSERT_TRUE(run->Frame());
  auto& world = run->engine().world();
  ASSERT_EQ(world.Find("AdvertCard"), nullptr);

  System::AdManager::PlayAd(System::AdType::Video);
  Frames(2);
  engine::GameObject* card = world.Find("AdvertCard");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->GetComponent<engine::Canvas>()->IsActiveAndEnabled());

  Frames(static_cast<int>(engine::Advertising::kCardSeconds * 60) + 2);
  EXPECT_EQ(world.Find("AdvertCard"), nullptr);  // hidden: only active objects are found
}

// Asked for a scene that does not exist while Level 1 loads, the loading system lets the level
// start as it would have: ball, HUD and a running game.
TEST_F(GameRunTest, AnIndexOutsideTheBuildDuringALoadLetsTheLevelStart) {
  app::Options o = Options();
  o.level = 1;
  o.frames = 600;
  Start(o);
  auto loading = [] { return System::LoadingSystem::Instance.Get(); };
  while (!loading() || !loading()->IsLoading()) ASSERT_TRUE(run->Frame());
  ASSERT_TRUE(Frames(5));
  loading()->LoadScene(run->engine().scenes().sceneCountInBuildSettings());  // one past the last
  while (!Player::PlayerController::Instance) ASSERT_TRUE(run->Frame()) << "no ball";
  EXPECT_NE(GUI::Game::GameGUISystem::Instance.Get(), nullptr);
  EXPECT_EQ(System::LoadingSystem::CurrentScene, 1);
  for (int i = 0; i < 120 && loading()->Loading.CanvasObj->enabled(); ++i) ASSERT_TRUE(run->Frame());
  EXPECT_FALSE(loading()->Loading.CanvasObj->enabled());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameRunTest, ALevelTheBuildDoesNotHaveIsAUsageError) {
  app::Options o = Options();
  const int beyond = BuildLevelCount() + 1;
  o.level = beyond;
  const std::string option = "--level " + std::to_string(beyond);
  try {
    Start(o);
    FAIL() << "the run started";
  } catch (const app::UsageError& e) {
    EXPECT_NE(std::string(e.what()).find(option), std::string::npos) << e.what();
  }
}
