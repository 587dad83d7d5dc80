// The scripted levels on the real scenes, as the executable runs them: the ending's portal,
// texts and gates, the teleporter grid on the seed, and the minimap in the HUD.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameRunFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldText.h"
#include "game/ingame/GameGUISystem.h"
#include "game/level/CameraController.h"
#include "game/level/GameManager.h"
#include "game/ingame/MinimapSystem.h"
#include "game/level/PlayerController.h"
#include "game/menu/MenuSystem.h"
#include "game/scripted/Level10EndText.h"
#include "game/scripted/Level10EndingController.h"
#include "game/scripted/Level12Spawner.h"
#include "game/progress/LoadingSystem.h"
#include "game/progress/SaveFileDecoder.h"

using namespace runtest;

namespace {

// Both paths are looked up in the build list by StartLevel, so a scene moved or renamed there
// shows up first as a failed index check.
constexpr const char* kEnding = "scenes/levels/Level 10.scene";
constexpr const char* kGrid = "scenes/levels/Bonus/Level 12.scene";

std::string Text(const engine::Vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

class ScriptedLevelsRunTest : public GameRunTest {
 protected:
  // The level at this path, played until its ball rolls; its build index. Drawn only when a
  // test looks at pictures.
  int StartLevel(const std::string& path, std::uint64_t seed = 0, bool autopilot = false, bool drawn = false) {
    const int index = BuildIndexOf(path);
    EXPECT_GT(index, 0) << path << " is not in the build";
    app::Options o = Options();
    o.level = index;
    o.seed = seed;
    o.autopilot = autopilot;
    o.noRender = !drawn;
    o.frames = 20000;
    Start(o);
    while (!Player::PlayerController::Instance || engine::Time::timeScale() != 1.0f)
      if (!run->Frame()) break;
    return index;
  }
  template <class T>
  T& The() {
    T* found = run->engine().world().FindObjectOfType<T>();
    if (!found) throw std::runtime_error("not in the scene");
    return *found;
  }
  engine::GameObject& Named(const std::string& name) {
    engine::GameObject* found = run->engine().world().Find(name);
    if (!found) throw std::runtime_error(name + " is not in the scene");
    return *found;
  }
  Player::PlayerController& Ball() { return *Player::PlayerController::Instance; }
  // From now on the axes hold these values, as a player's keys would (an input script).
  void Hold(float horizontal, float vertical) {
    const double now = run->engine().clock().unscaledTime;
    std::vector<engine::ScriptedEvent> events;
    for (const auto& [axis, value] : {std::pair{"Horizontal", horizontal}, std::pair{"Vertical", vertical}}) {
      engine::ScriptedEvent e;
      e.at = now;
      e.kind = engine::ScriptedEvent::Kind::Axis;
      e.name = axis;
      e.value = value;
      events.push_back(e);
    }
    run->engine().FindModule<engine::InputModule>()->SetScript(engine::ScriptedInput(std::move(events)));
  }
  // Puts the ball into the portal and plays until it has arrived in the ending area.
  void Teleport() {
    Ball().transform().SetPosition(Named("Portal").transform().position() + engine::Vec3(0, 0.5f, 0));
    while (!Ball().HasWon) ASSERT_TRUE(run->Frame());
  }
};

TEST_F(ScriptedLevelsRunTest, ThePortalRecordsTheWinAndTheEndingCountsOn) {
  savetest::WriteFile(data / "save.dat", savetest::EncodeSaveText(R"({"TotalTime": 3909.7, "TotalPoints": 100})"));
  const int level = StartLevel(kEnding, 0, true);
  while (!Ball().HasWon) ASSERT_TRUE(run->Frame());
  const int points = System::GameManager::Instance->Points;
  EXPECT_GT(points, 0) << "the path has gems";

  auto& controller = The<Scenes::Levels::Level10EndingController>();
  for (const auto& object : controller.World) EXPECT_FALSE(object->activeSelf());
  for (const auto& object : controller.Ending) EXPECT_TRUE(object->activeSelf());
  const engine::Vec3 arrival = Named("Arrival").transform().position();
  const engine::Vec3 at = Ball().transform().position();
  EXPECT_NEAR(at.x, arrival.x, 1e-3);
  EXPECT_NEAR(at.z, arrival.z, 1e-3);
  EXPECT_NEAR(at.y, arrival.y, 0.1);

  const auto save = savetest::DecodeSaveFile(data / "save.dat");
  const auto& entry = save.record.at("LevelDataArray").at(static_cast<std::size_t>(level));
  EXPECT_EQ(entry.at("Points"), points);
  EXPECT_TRUE(save.record.at("LevelDataArray").at(static_cast<std::size_t>(level) + 1).at("Unlocked").get<bool>());
  const double totalTime = save.record.at("TotalTime");
  const int totalPoints = save.record.at("TotalPoints");
  EXPECT_GT(totalTime, 3909.7);
  EXPECT_EQ(totalPoints, 100 + points);

  auto& texts = The<Scenes::Levels::Level10EndText>();
  const std::string authoredTime = texts.TextTimePlayed->text;
  const std::string authoredPoints = texts.TextPointsCollected->text;
  const std::string next = std::filesystem::path(run->engine().scenes().PathOf(level + 1)).stem().string();
  EXPECT_EQ(texts.TextContinueLevelName->text, "Continue to " + next);
  Frames(50);
  EXPECT_EQ(texts.TextTimePlayed->text, authoredTime);
  Frames(12);
  const auto seconds = static_cast<std::int64_t>(totalTime);
  EXPECT_EQ(texts.TextTimePlayed->text, Scenes::Levels::Level10EndText::TimePlayedText(seconds));
  Frames(60);
  EXPECT_EQ(texts.TextTimePlayed->text, Scenes::Levels::Level10EndText::TimePlayedText(seconds + 1));

  // The autopilot rolls on over a gem of the ending area: until then the points text keeps
  // its authored words; then the attempt's points are in the saved total once.
  auto& manager = *System::GameManager::Instance;
  while (manager.Points == points) {
    EXPECT_EQ(texts.TextPointsCollected->text, authoredPoints);
    ASSERT_TRUE(run->Frame());
  }
  EXPECT_EQ(texts.TextPointsCollected->text, "Total points: " + std::to_string(totalPoints + manager.Points - points));
}

TEST_F(ScriptedLevelsRunTest, ASecondArrivalIsMovedAsWellAndSavesTheResultAgain) {
  StartLevel(kEnding);
  Teleport();
  // Taken after the first arrival, so a difference later on can only come from the second one.
  const std::string saved = savetest::ReadFile(data / "save.dat");

  // The world back, and something else rolling into the portal.
  auto& controller = The<Scenes::Levels::Level10EndingController>();
  // The first arrival switched these objects off; they have to be active again for the check at
  // the end to prove that the second arrival hides them too.
  for (const auto& object : controller.World) object->SetActive(true);
  auto& visitor = run->engine().world().CreateObject("Visitor");
  // Starts 1.5 units before the portal and rolls at 6 units a second, so it gets there in about a
  // quarter of a second, well inside the 40 frames played below.
  visitor.transform().SetPosition(Named("Portal").transform().position() + engine::Vec3(0, 0.5f, -1.5f));
  visitor.AddComponent<engine::SphereCollider>().radius = 0.3f;
  visitor.AddComponent<engine::Rigidbody>().SetVelocity({0, 0, 6});
  const engine::Vec3 arrival = Named("Arrival").transform().position();
  Frames(40);
  EXPECT_NEAR(visitor.transform().position().x, arrival.x, 1e-3);
  // The visitor travels along z, so that axis is given more room than x.
  EXPECT_NEAR(visitor.transform().position().z, arrival.z, 0.3);
  EXPECT_NE(savetest::ReadFile(data / "save.dat"), saved);
  for (const auto& object : controller.World) EXPECT_FALSE(object->activeSelf());
}

TEST_F(ScriptedLevelsRunTest, TheGatesLeadToTheMenuThisLevelAndTheNext) {
  struct Case {
    const char* gate;
    int offset;  // from this level; -1 for the menu
  };
  // Each gate gets a fresh run, because going through one leaves the level.
  for (const Case test : {Case{"Gate Menu", -1}, Case{"Gate Replay", 0}, Case{"Gate Continue", 1}}) {
    const int level = StartLevel(kEnding);
    Teleport();
    Frames(5);
    // Still in the level with time running after five frames, so the scene change checked below is
    // the gate's doing and not a leftover of the arrival.
    ASSERT_EQ(System::LoadingSystem::CurrentScene, level);
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    Ball().transform().SetPosition(Named(test.gate).transform().position());
    Frames(3);
    // The menu is scene 0, whatever the index of this level; the other two gates count from the
    // level itself.
    EXPECT_EQ(System::LoadingSystem::CurrentScene, test.offset < 0 ? 0 : level + test.offset) << test.gate;
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << test.gate << ": the cover comes in";
  }
}

// As a player plays the ending: rolled by the keys from short of the portal, through it, over
// a gem of the ending area and into a gate, which leads to its scene.
TEST_F(ScriptedLevelsRunTest, ThePlayerRollsThroughThePortalOverAGemIntoEachGate) {
  struct Case {
    const char* gate;
    float horizontal;  // held with full forward after the arrival
    int offset;        // from this level; -1 for the menu
  };
  for (const Case test : {Case{"Gate Menu", -0.6f, -1}, Case{"Gate Replay", 0, 0}, Case{"Gate Continue", 0.6f, 1}}) {
    SCOPED_TRACE(test.gate);
    const int level = StartLevel(kEnding);
    Frames(5);  // set down once the level has settled in
    Ball().body().transform().SetPosition(Named("Portal").transform().position() + engine::Vec3(0, 0.5f, -3));
    Ball().body().SetVelocity(engine::Vec3(0));
    Hold(0, 1);
    while (!Ball().HasWon) ASSERT_TRUE(run->Frame()) << "the portal is not reached";
    Hold(test.horizontal, 1);

    auto& texts = The<Scenes::Levels::Level10EndText>();
    const std::string authoredPoints = texts.TextPointsCollected->text;
    const int pointsAtArrival = System::GameManager::Instance->Points;
    const auto& loading = System::LoadingSystem::Instance;
    for (int i = 0; i < 600 && !loading->IsLoading(); ++i) ASSERT_TRUE(run->Frame());
    ASSERT_TRUE(loading->IsLoading()) << "no gate reached";
    EXPECT_GT(System::GameManager::Instance->Points, pointsAtArrival) << "a gem on the way";
    EXPECT_NE(texts.TextPointsCollected->text, authoredPoints);
    const int expected = test.offset < 0 ? 0 : level + test.offset;
    EXPECT_EQ(System::LoadingSystem::CurrentScene, expected);

    // The scene the gate leads to runs.
    for (int i = 0; i < 600 && loading->IsLoading(); ++i) ASSERT_TRUE(run->Frame());
    ASSERT_FALSE(loading->IsLoading());
    EXPECT_EQ(run->engine().scenes().activeScene().path, run->engine().scenes().PathOf(expected));
    if (test.offset < 0) {
      EXPECT_TRUE(GUI::Menu::MenuSystem::Instance);
    } else {
      ASSERT_TRUE(Player::PlayerController::Instance);
      EXPECT_FALSE(Ball().HasWon) << "a new attempt";
    }
  }
}

TEST_F(ScriptedLevelsRunTest, TheSameSeedLaysOutTheSameGridAnotherSeedAnother) {
  // Describes a grid as one string per pad, in row order. The place in the list stands for the pad
  // itself, so the string holds just where it leads and its colour.
  const auto layout = [this](std::uint64_t seed) {
    StartLevel(kGrid, seed);
    std::vector<std::string> pads;
    for (auto& row : The<Scenes::Levels::Level12Spawner>().Teleporters)
      for (auto& pad : row) {
        const engine::Vec3 to = pad->Destination->transform().position();
        // The coloured face is the pad's second child, so the order of the children matters here.
        const auto& face = *pad->transform().GetChild(1)->gameObject().GetComponent<engine::Renderer>();
        const engine::Color c = face.sharedMaterial()->GetColor(Scenes::Levels::Level12Spawner::Color());
        // Positions become whole cells of 2.5 units, which keeps tiny float differences out of the
        // comparison: an x of 7.4 gives 2.96 and so cell 3.
        pads.push_back(std::to_string(std::lround(to.x / 2.5f)) + "," + std::to_string(std::lround(to.z / 2.5f)) + " " +
                       std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
      }
    return pads;
  };
  const auto first = layout(5);
  ASSERT_EQ(first.size(), 100u);
  EXPECT_EQ(layout(5), first);
  EXPECT_NE(layout(6), first);
}

// A ball left on the grid is sent on from pad to pad; after every jump the camera stands
// behind it and above the floor, never under it.
TEST_F(ScriptedLevelsRunTest, AfterEveryJumpOnTheGridTheCameraStandsBehindTheBallAboveTheFloor) {
  StartLevel(kGrid, 4);
  auto& grid = The<Scenes::Levels::Level12Spawner>();
  int jumps = 0;
  std::vector<std::string> wrong;
  for (auto& row : grid.Teleporters)
    for (auto& pad : row) pad->OnTeleport += [&] { ++jumps; };
  Ball().transform().SetPosition(grid.Teleporters[0][0]->transform().position() + engine::Vec3(0, 0.5f, 0));
  for (int frame = 0; frame < 300; ++frame) {
    const int before = jumps;
    ASSERT_TRUE(run->Frame());
    if (jumps == before) continue;
    const engine::Vec3 ball = Ball().transform().position();
    const engine::Vec3 camera = Camera::CameraController::Instance->transform().position();
    if (camera.y < ball.y + 1.9f || camera.z > ball.z - 1.9f || std::abs(camera.x - ball.x) > 0.1f)
      wrong.push_back("jump " + std::to_string(jumps) + ": ball " + Text(ball) + ", camera " + Text(camera));
  }
  EXPECT_GE(jumps, 3) << "sent on again and again";
  EXPECT_TRUE(wrong.empty()) << (wrong.empty() ? "" : wrong.front());
}

TEST_F(ScriptedLevelsRunTest, TheHudShowsThePictureOfTheLevelAndTheMarkerOverIt) {
  // The only test here that draws, since it reads pixels back from the minimap's picture.
  StartLevel(kGrid, 0, false, true);
  Frames(75);  // the ball is looked for a second after the start
  auto& map = The<Minimap::MinimapSystem>();
  ASSERT_TRUE(map.tracking());
  auto& hud = GUI::Game::GameGUISystem::Instance->Main;
  EXPECT_TRUE(hud.PanelMinimap->activeInHierarchy());
  // Compares the texture pointers: the HUD must show the very picture the map system owns, not a
  // copy.
  ASSERT_EQ(hud.ImageMinimap->texture, map.picture());
  const engine::Texture& picture = *map.picture();
  ASSERT_EQ(picture.width(), 256);
  // A real view of the level: the floor and the pads, not one flat colour.
  std::set<std::uint32_t> colours;
  // Every eighth pixel both ways gives 32 by 32 samples, enough to tell a view from a blank.
  for (int y = 0; y < 256; y += 8)
    for (int x = 0; x < 256; x += 8) {
      const engine::Color c = picture.GetPixel(x, y);
      // Four bits per channel, so faint shading does not count as a new colour. Red 1, green 0.5
      // and blue 0 pack to 15, 7 and 0, which is 0xF70.
      colours.insert(static_cast<std::uint32_t>(c.r * 15) << 8 | static_cast<std::uint32_t>(c.g * 15) << 4 |
                     static_cast<std::uint32_t>(c.b * 15));
    }
  EXPECT_GT(colours.size(), 8u);

  // The marker stands over the ball's place on the picture.
  const engine::Vec2 marker = hud.ImageMinimapPlayer->anchoredPosition();
  const engine::Vec2 expected = map.MarkerPosition(Ball().transform().position());
  EXPECT_NEAR(marker.x, expected.x, 2.0);
  EXPECT_NEAR(marker.y, expected.y, 2.0);
  // The comparison above would also pass if both values lay off the map, so the marker is held
  // inside the range as well.
  EXPECT_GT(marker.x, 0);
  EXPECT_LT(marker.x, 224);
  EXPECT_GT(marker.y, 0);
  EXPECT_LT(marker.y, 224);
}

}  // namespace
