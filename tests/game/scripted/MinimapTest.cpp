/*
 * Tests the minimap: one picture taken from above at the start, and a marker that follows the ball
 * over it. Map builds the camera, the image, the marker and the system that joins them; the first
 * frame then takes the picture. MarkerPosition turns a world point into the marker's place, and
 * the tests compare the marker with it as the ball moves. Finding the ball goes by seconds of
 * running time and moving the marker by frames, so the tracking tests first run past a look-up.
 */
#include <vector>

#include "LevelsFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ingame/MinimapSystem.h"

namespace levelstest {
namespace {

using Minimap::MinimapSystem;

// The pointers belong to the latest Map call. Tests that restart the engine in a loop call Map
// again before using them.
class MinimapTest : public LevelsTest {
 protected:
  // An overhead camera straight above `above`, the picture's image, the marker and the map.
  MinimapSystem& Map(engine::Vec3 above, bool orthographic = true) {
    auto& cameraObject = Object("Map Camera", above + engine::Vec3(0, 30, 0));
    // A turn of 90 degrees about x points the camera straight down, so the point below it lies on
    // its axis, at the centre of the picture.
    cameraObject.transform().SetRotation(engine::math::Euler({90, 0, 0}));
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->orthographic = orthographic;
    camera->orthographicSize = 12;
    // A disabled camera does not draw by itself each frame, which leaves the picture to the
    // minimap.
    camera->SetEnabled(false);
    image = &Object("Image").AddComponent<engine::RawImage>();
    marker = &Object("Marker").AddComponent<engine::RectTransform>();
    auto& map = Object("Minimap").AddComponent<MinimapSystem>();
    map.RenderCamera = *camera;
    map.Image = *image;
    map.PlayerImage = *marker;
    return map;
  }

  engine::Camera* camera = nullptr;
  engine::RawImage* image = nullptr;
  engine::RectTransform* marker = nullptr;
};

TEST_F(MinimapTest, OnePictureOfTheDefaultSizeIsTakenAtTheStartAndShown) {
  MinimapSystem& map = Map({0, 0, 0});
  Frame();
  ASSERT_NE(map.picture(), nullptr);
  EXPECT_EQ(map.picture()->width(), 256);
  EXPECT_EQ(map.picture()->height(), 256);
  EXPECT_EQ(image->texture, map.picture());
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
  // Only bit 0 is set, so the picture holds layer 0 alone.
  EXPECT_EQ(camera->cullingMask, 1u);
  // The camera keeps its released target, so the marker is placed in picture pixels.
  ASSERT_NE(camera->targetTexture, nullptr);
  EXPECT_EQ(camera->pixelWidth(), 256);

  const auto picture = map.picture();
  Run(3);
  EXPECT_EQ(map.picture(), picture) << "the picture is never retaken";
}

// The marker follows the point on the ground below the ball. Under a perspective camera, a ball
// lifted away from the axis would otherwise drift outwards in the picture, so heights are tried
// both on and off the axis.
TEST_F(MinimapTest, AGroundPointOnTheCameraAxisSitsAtThePictureCentreWhateverItsHeight) {
  for (const bool orthographic : {true, false}) {
    StartWithSeed(11);
    MinimapSystem& map = Map({4, 0, -3}, orthographic);
    Frame();
    for (const float height : {0.0f, 0.5f, 7.5f, -2.0f}) {
      const engine::Vec2 at = map.MarkerPosition({4, height, -3});
      EXPECT_NEAR(at.x, 128, 1e-3) << "height " << height << (orthographic ? " orthographic" : " perspective");
      EXPECT_NEAR(at.y, 128, 1e-3) << "height " << height;
    }
    // Off the axis too, the marker is where the ball's ground point is.
    const engine::Vec2 ground = map.MarkerPosition({7, 0, -1});
    // The chosen point must be well away from the centre; at the centre, height would make no
    // difference and the checks below would prove nothing.
    EXPECT_GT(glm::length(ground - engine::Vec2(128, 128)), 10);
    for (const float height : {0.5f, 7.5f}) {
      const engine::Vec2 at = map.MarkerPosition({7, height, -1});
      EXPECT_NEAR(at.x, ground.x, 1e-3) << "height " << height;
      EXPECT_NEAR(at.y, ground.y, 1e-3) << "height " << height;
    }
    // Scale comes before offset: the centre (128, 128) gives 128 x 0.5 + 10 = 74 and 128 x 2 - 20
    // = 236.
    map.Scale = {0.5f, 2};
    map.Offset = {10, -20};
    const engine::Vec2 scaled = map.MarkerPosition({4, 3, -3});
    EXPECT_NEAR(scaled.x, 74, 1e-3);
    EXPECT_NEAR(scaled.y, 236, 1e-3);
  }
}

TEST_F(MinimapTest, TheMarkerMovesOnlyOnEveryFrameCountthFrame) {
  struct Case {
    int frameCount;
    int movesIn30Frames;
  };
  // An interval of 10 gives 3 moves in 30 frames and 3 gives 10. Zero and negative values count as
  // 1, so the marker moves on each frame.
  for (const Case test : {Case{10, 3}, Case{3, 10}, Case{0, 30}, Case{-4, 30}}) {
    StartWithSeed(11);
    MinimapSystem& map = Map({0, 0, 0});
    map.FrameCount = test.frameCount;
    Player::PlayerController& ball = Ball({0, 0.5f, 0});
    // Runs past the first look-up of the ball; without tracking no move could be counted.
    Run(1.1f);
    ASSERT_TRUE(map.tracking());

    int moves = 0;
    std::vector<std::int64_t> movedOn;
    engine::Vec2 shown = marker->anchoredPosition();
    for (int frame = 0; frame < 30; ++frame) {
      // The ball is somewhere new on each frame, so each update of the marker changes its position
      // and can be counted.
      const float step = 0.1f * static_cast<float>(frame + 1);
      ball.transform().SetPosition({step, 0.5f, -step});
      Frame();
      const engine::Vec2 now = marker->anchoredPosition();
      if (now != shown) {
        ++moves;
        movedOn.push_back(engine::Time::frameCount());
        const engine::Vec2 expected = map.MarkerPosition(ball.transform().position());
        EXPECT_NEAR(now.x, expected.x, 1e-3);
        EXPECT_NEAR(now.y, expected.y, 1e-3);
      }
      shown = now;
    }
    EXPECT_EQ(moves, test.movesIn30Frames) << "FrameCount " << test.frameCount;
    for (std::size_t i = 1; i < movedOn.size(); ++i)
      EXPECT_EQ(movedOn[i] - movedOn[i - 1], std::max(test.frameCount, 1)) << "FrameCount " << test.frameCount;
  }
}

TEST_F(MinimapTest, ABallThatComesLateIsFoundByTheNextLookUp) {
  MinimapSystem& map = Map({0, 0, 0});
  // Look-ups fall at about 1, 2 and 3 s, so a ball placed at 2.5 s is still missing at 2.95 s and
  // found by 3.55 s.
  Run(2.5f);
  EXPECT_FALSE(map.tracking());
  Ball({0, 0.5f, 0});
  Run(0.45f);
  EXPECT_FALSE(map.tracking()) << "looked up once a second";
  Run(0.6f);
  EXPECT_TRUE(map.tracking());
}

}  // namespace
}  // namespace levelstest
