#include <gtest/gtest.h>

#include <string>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Advertising.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/level/GameManager.h"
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

// Every level of the build is won by the autopilot, and the save file holds the result.
TEST_F(GameRunTest, TheAutopilotWinsEveryLevelAndTheSaveHoldsTheResult) {
  int levels = 0;
  for (int level = 1; levels == 0 || level <= levels; ++level) {
    app::Options o = Options();
    o.level = level;
    o.autopilot = true;
    o.frames = 7200;
    o.report = data / "report.json";
    Start(o);
    levels = run->engine().scenes().sceneCountInBuildSettings() - 1;
    ASSERT_GE(levels, 1);
    ASSERT_EQ(Play(), 0) << "level " << level;

    const auto report = Report();
    SCOPED_TRACE(report["sceneName"].get<std::string>());
    EXPECT_EQ(report["result"], "won") << "level " << level;
    EXPECT_EQ(report["scene"], level);
    // The ending level is won at its portal, which leads to the ending area, not the win window.
    if (report["sceneName"] != kEndingLevel) {
      EXPECT_EQ(report["window"], "Win");
    }
    const int points = report["points"];
    const double time = report["levelTime"];
    EXPECT_GT(points, 0) << "level " << level;
    EXPECT_GT(time, 0) << "level " << level;

    const auto save = savetest::DecodeSaveFile(data / "save.dat");
    const auto& entry = LevelEntry(save, level);
    EXPECT_EQ(entry.at("Points"), points);
    EXPECT_NEAR(entry.at("Time").get<double>(), time, 1e-6);
    EXPECT_TRUE(entry.at("Unlocked").get<bool>());
  }
}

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

TEST_F(GameRunTest, ALevelTheBuildDoesNotHaveIsAUsageError) {
  app::Options o = Options();
  o.level = BuildSceneCount();  // one past the last level
  try {
    Start(o);
    FAIL() << "the run started";
  } catch (const app::UsageError& e) {
    EXPECT_NE(std::string(e.what()).find("--level " + std::to_string(*o.level)), std::string::npos) << e.what();
  }
}
