// What the game manager wires at a level start, on the real menu and templates with a build
// of two levels: the rig's placement, the effects the settings switch on, the grass, the
// enemies armed and reached by win and lose, the next level's unlock, and the music.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessing.h"
#include "game/elements/EnemyController.h"
#include "game/elements/InteractiveFoliage.h"
#include "game/elements/LevelElements.h"
#include "game/level/CameraController.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerController.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveFileDecoder.h"

using namespace runtest;

namespace {

class GameManagerWiringTest : public GameRunTest {
 protected:
  app::Options LevelOptions(int level) const {
    app::Options o = Options();
    o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/manager/assets";
    o.level = level;
    o.frames = 100000;
    return o;
  }
  // Frames until the frame in which a level start has spawned a new ball.
  void UntilTheBallIsSpawned() {
    const engine::Ref<Player::PlayerController> old = Player::PlayerController::Instance;
    while (!Player::PlayerController::Instance || Player::PlayerController::Instance.Get() == old.Get())
      ASSERT_TRUE(run->Frame()) << run->error();
  }
  Player::PlayerController& Ball() { return *Player::PlayerController::Instance; }
  std::vector<Enemy::EnemyController*> Enemies() {
    engine::GameObject* root = run->engine().world().Find("Enemies");
    return root ? root->GetComponentsInChildren<Enemy::EnemyController>(true) : std::vector<Enemy::EnemyController*>{};
  }
  void Restart() {
    System::LoadingSystem::Instance->Restart();
    UntilTheBallIsSpawned();
  }
};

}  // namespace

// Behind the start (at (4, 0, -2), facing +x) by the rig's smallest distance, at its lowest height.
TEST_F(GameManagerWiringTest, TheRigStartsBehindTheStartAtItsNearestPlace) {
  Start(LevelOptions(1));
  UntilTheBallIsSpawned();
  auto& rig = *Camera::CameraController::Instance;
  const engine::Vec3 expected = engine::Vec3(4, 0, -2) - engine::Vec3(1, 0, 0) * rig.Distance.x + engine::Vec3(0, rig.YOffset.x, 0);
  EXPECT_LT(glm::length(rig.transform().position() - expected), 1e-4f)
      << rig.transform().position().x << ", " << rig.transform().position().y << ", " << rig.transform().position().z;
  EXPECT_EQ(rig.Target.Get(), &Ball().transform());
}

// Only a stored 1 switches an effect on; 0, 2 or nothing stored leave it off.
TEST_F(GameManagerWiringTest, OnlyTheEffectsSwitchedOnAreAdded) {
  Start(LevelOptions(1));
  engine::Preferences::SetInt("ColorAdjustment", 1);
  engine::Preferences::SetInt("DepthOfField", 2);
  engine::Preferences::SetInt("MotionBlur", 0);
  engine::Preferences::SetInt("Vignette", 1);
  UntilTheBallIsSpawned();
  engine::GameObject* effects = run->engine().world().Find("PostProcessing");
  ASSERT_NE(effects, nullptr);
  std::vector<std::string> keys;
  for (const auto* volume : effects->GetComponents<engine::PostProcessVolume>())
    for (const auto& entry : System::GameManager::Instance->PostProcessingVolumes)
      if (entry.Profile == volume->profile) keys.push_back(entry.Key);
  EXPECT_EQ(keys, (std::vector<std::string>{"ColorAdjustment", "Vignette"}));
}

// The grass follows the new ball: its material takes the ball's position while it rolls.
TEST_F(GameManagerWiringTest, TheGrassFollowsTheBallFromTheLevelStart) {
  Start(LevelOptions(1));
  UntilTheBallIsSpawned();
  ASSERT_TRUE(Frames(30));
  auto* foliage = run->engine().world().Find("Decoration")->GetComponent<World::InteractiveFoliage>();
  ASSERT_NE(foliage, nullptr);
  const engine::Vec4 written = foliage->Grass->GetVector("_playerPos");
  const engine::Vec3 ball = Ball().transform().position();
  EXPECT_LT(glm::length(engine::Vec3(written) - ball), 0.05f);
  EXPECT_GT(ball.x, 3.0f) << "the ball stands at the start, away from the origin";
}

// Every enemy under "Enemies", the inactive one too, chases the new ball; a win lets them
// float without colliders, a death halts them.
TEST_F(GameManagerWiringTest, TheEnemiesAreArmedAndReachedByWinAndLose) {
  Start(LevelOptions(1));
  UntilTheBallIsSpawned();
  ASSERT_EQ(Enemies().size(), 2u);
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "lose");
    EXPECT_EQ(Game::ArmedEnemies().size(), 2u);
    for (auto* enemy : Enemies()) {
      EXPECT_TRUE(enemy->isChasing()) << enemy->gameObject().name();
      EXPECT_EQ(enemy->Target.Get(), &Ball().transform()) << enemy->gameObject().name();
    }
    if (win) Ball().OnWin.Invoke();
    else Ball().OnLose.Invoke();
    for (auto* enemy : Enemies()) {
      auto* body = enemy->gameObject().GetComponent<engine::Rigidbody>();
      auto* collider = enemy->gameObject().GetComponent<engine::Collider>();
      EXPECT_EQ(body->useGravity, !win) << enemy->gameObject().name();
      EXPECT_EQ(body->drag == 3, win) << enemy->gameObject().name();
      EXPECT_EQ(collider->enabled(), !win) << enemy->gameObject().name();
      EXPECT_EQ(enemy->isChasing(), win) << enemy->gameObject().name() << ": a death halts them";
    }
    Restart();
  }
}

// A win of the first level unlocks the second; a win of the last unlocks nothing more.
TEST_F(GameManagerWiringTest, AWinUnlocksTheNextLevelOfTheBuild) {
  Start(LevelOptions(1));
  UntilTheBallIsSpawned();
  auto unlocked = [this] {
    std::vector<bool> out;
    const auto save = savetest::DecodeSaveFile(data / "save.dat");
    for (const auto& entry : save.record.at("LevelDataArray"))
      out.push_back(entry.at("Unlocked").get<bool>());
    return out;
  };
  EXPECT_EQ(unlocked(), (std::vector<bool>{false, true, false}));
  Ball().OnWin.Invoke();
  EXPECT_EQ(unlocked(), (std::vector<bool>{false, true, true}));

  System::LoadingSystem::Instance->LoadScene(2);
  UntilTheBallIsSpawned();
  Ball().OnWin.Invoke();
  EXPECT_EQ(unlocked(), (std::vector<bool>{false, true, true}));
}

// When a track ends the next one starts: the music never stops.
TEST_F(GameManagerWiringTest, TheMusicPlaysTrackAfterTrack) {
  app::Options o = LevelOptions(1);
  o.level.reset();  // the menu is enough
  o.noRender = false;  // a run that draws nothing plays nothing either
  Start(o);
  ASSERT_TRUE(Frames(2));
  auto& manager = *System::GameManager::Instance;
  manager.CancelInvoke("PlayMusic");
  manager.MusicSource->Stop();
  const int rate = 22050;
  manager.Music = {std::make_shared<engine::AudioClip>("short", 1, rate, std::vector<std::int16_t>(rate / 2, 0))};
  manager.PlayMusic();
  ASSERT_TRUE(manager.MusicSource->isPlaying());
  // 2.5 s: five tracks of 0.5 s (30 frames), each sounding at least in the middle of its time.
  for (int frame = 1; frame <= 150; ++frame) {
    ASSERT_TRUE(run->Frame());
    const bool midTrack = frame % 30 >= 5 && frame % 30 <= 25;
    EXPECT_TRUE(!midTrack || manager.MusicSource->isPlaying()) << "silence after " << frame << " frames";
  }
}

// A track cut short to its first 5,000 bytes holds no sound: it is named once when it loads and
// never picked, so the music goes on with the others.
TEST_F(GameManagerWiringTest, TheMusicPassesOverATrackCutShortAndNamesIt) {
  app::Options o = LevelOptions(1);
  o.level.reset();
  o.noRender = false;
  Start(o);
  ASSERT_TRUE(Frames(2));
  std::ifstream in(std::string(FERROLUNE_SOURCE_ASSETS) + "/music/meadow_drift.ogg", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(5000);
  const std::filesystem::path cut = data / "meadow_drift.ogg";
  std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  testing::internal::CaptureStderr();
  auto damaged = std::make_shared<engine::AudioClip>(engine::AudioClip::Load(cut, "music/meadow_drift.ogg"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("music/meadow_drift.ogg"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

  auto& manager = *System::GameManager::Instance;
  manager.CancelInvoke("PlayMusic");
  manager.MusicSource->Stop();
  const int rate = 22050;
  manager.Music = {damaged, std::make_shared<engine::AudioClip>("short", 1, rate, std::vector<std::int16_t>(rate / 2, 0)), damaged};
  manager.PlayMusic();
  // 3 s: six tracks of 0.5 s, each sounding in the middle of its time.
  for (int frame = 0; frame <= 180; ++frame) {
    const bool midTrack = frame % 30 >= 5 && frame % 30 <= 25;
    EXPECT_TRUE(!midTrack || manager.MusicSource->isPlaying()) << "silence after " << frame << " frames";
    ASSERT_TRUE(run->Frame());
  }
}

