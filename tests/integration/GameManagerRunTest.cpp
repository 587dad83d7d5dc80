// The game manager on the real scenes: the skin a level starts with, and what a win stores.

#include <gtest/gtest.h>

#include <string>

#include "GameRunFixture.h"
#include "engine/core/FileWrite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/progress/PlayerSkin.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveFileDecoder.h"

using namespace runtest;

namespace {

class GameManagerRunTest : public GameRunTest {
 protected:
  // A level (Level 1 unless told) with a save whose record holds only these members.
  void StartLevel(const std::string& record = "{}", int level = 1) {
    savetest::WriteFile(data / "save.dat", savetest::EncodeSaveText(record));
    app::Options o = Options();
    o.level = level;
    o.frames = 100000;
    Start(o);
    WaitForBall();
  }
  // Frames until a new ball is in play; false when the run ended first.
  bool WaitForBall() {
    const engine::Ref<Player::PlayerController> old = Player::PlayerController::Instance;
    while (!Player::PlayerController::Instance || Player::PlayerController::Instance.Get() == old.Get())
      if (!run->Frame()) return false;
    return true;
  }
  // Wins the attempt with these points, as if it had taken this long.
  void Win(int points, double seconds) {
    auto& manager = *System::GameManager::Instance;
    manager.Points = points;
    manager.StartTime = {engine::Time::Now().seconds - seconds};
    Player::PlayerController::Instance->OnWin.Invoke();
  }
  savetest::SaveLayers Save() { return savetest::DecodeSaveFile(data / "save.dat"); }
};

}  // namespace

TEST_F(GameManagerRunTest, TheBallWearsTheSkinOfTheRecord) {
  for (const int skin : {0, 3}) {
    StartLevel("{\"CurrentActiveSkin\": " + std::to_string(skin) + "}");
    const auto expected =
        run->engine().resources().LoadResource<Player::PlayerSkin>("PlayerSkins/0" + std::to_string(skin));
    ASSERT_NE(expected, nullptr);
    auto& look = *Player::PlayerController::Instance->gameObject().GetComponentInChildren<engine::Renderer>();
    ASSERT_EQ(look.sharedMaterials().size(), 2u);
    EXPECT_EQ(look.sharedMaterials()[0], System::GameManager::Instance->DissolveMaterial);
    EXPECT_EQ(look.sharedMaterials()[1], expected->Material) << "skin " << skin;
  }
}

// A worn skin the folder does not hold: the ball wears skin 0, and the next save keeps that.
TEST_F(GameManagerRunTest, AWornSkinThatIsNotThereDressesTheBallInSkin0) {
  for (const int skin : {9, 12}) {
    StartLevel("{\"CurrentActiveSkin\": " + std::to_string(skin) + "}");
    ASSERT_TRUE(run->error().empty()) << run->error();
    auto& look = *Player::PlayerController::Instance->gameObject().GetComponentInChildren<engine::Renderer>();
    ASSERT_EQ(look.sharedMaterials().size(), 2u);
    EXPECT_EQ(look.sharedMaterials()[1], run->engine().resources().LoadResource<Player::PlayerSkin>("PlayerSkins/00")->Material);
    Win(1, 5);
    EXPECT_EQ(Save().record["CurrentActiveSkin"], 0) << "skin " << skin;
  }
}

// A win the save cannot keep leaves the old file and says so in the win window.
TEST_F(GameManagerRunTest, AWinTheSaveCannotKeepIsShownAsNotSaved) {
  StartLevel("{\"Points\": 5}");
  const std::string before = savetest::ReadFile(data / "save.dat");
  engine::SetWriteFaultForTesting([](engine::WriteStep step, int) { return step == engine::WriteStep::Rename; });
  Win(3, 10);
  engine::SetWriteFaultForTesting({});
  EXPECT_FALSE(System::GameManager::Instance->ProgressSaved);
  EXPECT_EQ(savetest::ReadFile(data / "save.dat"), before);
  const std::string& text = GUI::Game::GameGUISystem::Instance->Win.TextMiddlePanel->text;
  EXPECT_TRUE(text.ends_with("\nProgress could not be saved\n")) << text;
}

// Best points and best time over the attempts; every win adds its points to those to spend.
TEST_F(GameManagerRunTest, WinsKeepTheBestResultAndAddUpThePointsToSpend) {
  struct Attempt {
    int points;
    double seconds;
    int bestPoints;
    double bestTime;
    int toSpend;
  };
  const Attempt attempts[] = {
      {4, 42.5, 4, 42.5, 4},  // the first finish is stored (a stored time of 0 is no time)
      {6, 50.0, 6, 42.5, 10},
      {2, 30.0, 6, 30.0, 12},
  };
  // The last level of the build, so that the win has no next level to unlock.
  const int last = BuildLevelCount();
  StartLevel("{}", last);
  for (const Attempt& a : attempts) {
    Win(a.points, a.seconds);
    const auto save = Save();
    const auto& entry = save.record.at("LevelDataArray").at(static_cast<std::size_t>(last));
    EXPECT_EQ(entry.at("Points"), a.bestPoints) << a.seconds;
    EXPECT_NEAR(entry.at("Time").get<double>(), a.bestTime, 1e-6);
    EXPECT_TRUE(entry.at("Unlocked").get<bool>());
    EXPECT_EQ(save.record.at("Points"), a.toSpend);
    // Nothing after the last level is unlocked or added.
    EXPECT_EQ(save.record.at("LevelDataArray").size(), static_cast<std::size_t>(last) + 1);

    System::LoadingSystem::Instance->Restart();
    ASSERT_TRUE(WaitForBall());
  }
}
