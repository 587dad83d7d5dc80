// Pixels of small scenes drawn on the offscreen driver.

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "RenderFixture.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/GL.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::Vec3;

// Draws small scenes through the fixture's 96 x 64 offscreen window and judges them by single
// pixels read back. The fixture tests build a camera and mostly a light and shapes, then call
// Frame(), which runs one engine frame and replaces the captured picture that Pixel() and Centre()
// read. A colour needed for a later comparison therefore has to be copied out before the next
// Frame(). The checks go by colour ratio, by a tolerance per channel or by brightness, so small
// shading differences do not matter. The F12 test at the end stands apart: it builds its own
// engine and sends key events to the platform module.
bool IsRed(const Color& c) { return c.r > 0.3f && c.g < c.r * 0.3f && c.b < c.r * 0.3f; }
// Compares red, green and blue one by one and ignores alpha, so colours that differ only in
// opacity count as near.
bool Near(const Color& a, const Color& b, float tolerance = 0.08f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

TEST_F(RenderTest, LitRedCubeReadsRedAndItsTwoVisibleFacesDiffer) {
  MakeCamera({0, 0, -3});
  MakeLight({30, 20, 0});
  MakeSurroundings();
  // Turned by 45 degrees, a vertical edge faces the camera. The light's yaw of 20 degrees makes it
  // strike the two visible faces at different angles; with no yaw both would be lit alike and the
  // comparison below would fail.
  MakeShape("Cube", PrimitiveType::Cube, {Lit({1, 0, 0, 1})}, {0, 0, 0}, {0, 45, 0});
  Frame();

  EXPECT_TRUE(IsRed(Centre())) << "centre " << Centre().r << "," << Centre().g << "," << Centre().b;
  // Seen corner-on, the left face turns to -x and the right face to +x.
  const Color left = Pixel(kWidth / 2 - 8, kHeight / 2);
  // For a cube with sides of 1, the silhouette reaches about 0.707 x 68.6 / 3 = 16 pixels from the
  // centre, so 8 pixels lands about the middle of each face.
  const Color right = Pixel(kWidth / 2 + 8, kHeight / 2);
  EXPECT_TRUE(IsRed(left));
  EXPECT_TRUE(IsRed(right));
  // Red weighs only 0.2126 in Luma, so a gap of 0.05 on a pure red cube means the red channels
  // differ by about 0.24.
  EXPECT_GT(std::abs(Luma(left) - Luma(right)), 0.05f) << "faces lit alike: " << left.r << " vs " << right.r;
  // Around it, the camera's clear colour.
  EXPECT_TRUE(Near(Pixel(2, 2), Color::Black()));
}

// A one-off render gives back the programs it compiled; those made before it stay, and a
// later draw compiles what it needs again.
TEST_F(RenderTest, ProgramsCompiledSinceAMarkAreReleasedAndCompiledAgainWhenDrawn) {
  MakeCamera({0, 0, -3});
  MakeLight({30, 20, 0});
  MakeShape("Cube", PrimitiveType::Cube, {Lit({1, 0, 0, 1})}, {0, 0, 0}, {0, 45, 0});
  const auto lit = engine::Shader::Find("lit");
  const auto sky = engine::Shader::Find("sky");
  const unsigned before = lit->Program(engine::Shader::kPlain);
  ASSERT_NE(before, 0u);
  const std::uint64_t mark = engine::Shader::CompileCount();
  Frame();  // the cube's own variant, and whatever else the frame needs
  const unsigned after = sky->Program();
  ASSERT_NE(after, 0u);
  EXPECT_GT(engine::Shader::CompileCount(), mark);

  engine::Shader::ReleaseCompiledSince(mark);
  EXPECT_EQ(glIsProgram(before), GL_TRUE) << "compiled before the mark";
  EXPECT_EQ(glIsProgram(after), GL_FALSE) << "compiled after the mark";
  EXPECT_EQ(lit->Program(engine::Shader::kPlain), before);

  Frame();
  EXPECT_TRUE(IsRed(Centre())) << "drawn with programs compiled again";
  EXPECT_NE(sky->Program(), 0u);
}

TEST_F(RenderTest, BackFacesAreCulledSoPrimitivesFaceOutwards) {
  // From inside a cube every face is seen from its back and culled: the sphere beyond shows.
  MakeCamera({0, 0, 0}, {0, 0, 1, 1});
  MakeLight({30, 20, 0});
  // The box is centred on the camera, so if its back faces were drawn, green would cover both the
  // ball in the centre and the blue corner.
  MakeShape("Box", PrimitiveType::Cube, {Lit({0, 1, 0, 1})});
  MakeShape("Ball", PrimitiveType::Sphere, {Lit({1, 0, 0, 1})}, {0, 0, 3});
  Frame();
  EXPECT_TRUE(IsRed(Centre()));
  EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 1, 1}));
}

TEST_F(RenderTest, DissolveOverlayShowsTheSkinAtOneAndAHalfAndNothingAtZero) {
  const Color background{0, 0.6f, 0, 1};
  MakeCamera({0, 0, -2.2f}, background);
  MakeLight({30, 20, 0});
  MakeSurroundings();
  auto cover = engine->resources().Load<engine::Material>("materials/Cover.mat");
  auto skin = Lit({0.1f, 0.3f, 1, 1});
  // Both materials sit on the one ball, cover first. Only the cover's _Dissolve changes between
  // the frames, yet it decides whether the skin shows too.
  MakeShape("Ball", PrimitiveType::Sphere, {cover, skin});

  cover->SetFloat("_Dissolve", 1.5f);
  Frame();
  const Color shown = Centre();
  EXPECT_GT(shown.b, 0.3f);
  EXPECT_GT(shown.b, shown.r * 2);
  EXPECT_GT(shown.b, shown.g * 1.5f) << "the skin, not the cover or the background";

  // Half way: some of the ball is gone, some is left, and the edge glows warm.
  cover->SetFloat("_Dissolve", 0.5f);
  Frame();
  int gone = 0, left = 0, glowing = 0, inside = 0;
  // The square holds 24 x 24 = 576 pixels and lies almost wholly on the ball, whose radius is
  // about 16 pixels if its diameter is 1.
  for (int y = kHeight / 2 - 12; y < kHeight / 2 + 12; ++y)
    for (int x = kWidth / 2 - 12; x < kWidth / 2 + 12; ++x) {
      const Color c = Pixel(x, y);
      ++inside;
      // The background is sorted out first, with a tight tolerance so that dim parts of the skin
      // do not count as gone. Of the rest, strong red above blue is the glowing edge, since the
      // skin itself is mostly blue.
      if (Near(c, background, 0.02f)) ++gone;
      else if (c.r > c.b && c.r > 0.4f) ++glowing;
      else ++left;
    }
  // Whole-number division makes the limit 576 / 10 = 57, so at least 58 pixels have to be gone and
  // at least 58 left.
  EXPECT_GT(gone, inside / 10);
  EXPECT_GT(left, inside / 10);
  EXPECT_GT(glowing, 0);

  cover->SetFloat("_Dissolve", 0.0f);
  Frame();
  for (int dx : {-8, 0, 8}) EXPECT_TRUE(Near(Pixel(kWidth / 2 + dx, kHeight / 2), background, 0.02f));
}

TEST_F(RenderTest, EachTwinIsDrawnUnderItsOwnProjectedRadius) {
  // A unit square whose twin is its lower-left half (under 60 pixels) and whose twin's twin
  // is a quarter of that (under 28), seen straight on from ever farther away.
  auto unlit = std::make_shared<engine::Material>("unlit");
  unlit->SetColor(Color::White());
  auto& shape = MakeShape("Twins", PrimitiveType::Quad, {unlit});
  shape.mesh = engine->resources().Load<engine::Mesh>("meshes/Twins.mesh");
  auto& camera = MakeCamera({0.5f, 0.5f, -1});
  // Half the height over the tangent of half the field of view: 32 / tan(25 degrees) is about 68.6
  // pixels for one unit at distance 1. The view is wider than high, so the field of view applies
  // as set.
  const float pixelsPerUnit = kHeight * 0.5f / std::tan(glm::radians(camera.fieldOfView * 0.5f));
  struct Case {
    float distance;  // projected radius: 0.707 x pixelsPerUnit / distance
    bool upperRight, middleLow, nearCorner;
  };
  // The projected radii come to about 81, 40 and 19 pixels. The first is above 60 and keeps the
  // full square, the second falls between 28 and 60 and takes the half, the third is under 28 and
  // takes the quarter.
  for (const Case& c : {Case{0.6f, true, true, true}, Case{1.2f, false, true, true}, Case{2.6f, false, false, true}}) {
    SCOPED_TRACE(c.distance);
    camera.transform().SetPosition({0.5f, 0.5f, -c.distance});
    Frame();
    // Turns a point on the square into a pixel, given that the camera looks straight at (0.5,
    // 0.5). At distance 1.2 the scale is about 57.2, so (0.85, 0.85) lands at 48 + 20 = 68 and 32
    // + 20 = 52.
    auto lit = [&](float x, float y) {
      const float scale = pixelsPerUnit / c.distance;
      return Luma(Pixel(static_cast<int>(kWidth / 2 + (x - 0.5f) * scale), static_cast<int>(kHeight / 2 + (y - 0.5f) * scale))) > 0.5f;
    };
    // The three points tell the meshes apart: the first lies only in the full square, the second
    // also in its half, the third in all of them.
    EXPECT_EQ(lit(0.85f, 0.85f), c.upperRight);
    EXPECT_EQ(lit(0.6f, 0.15f), c.middleLow);
    EXPECT_EQ(lit(0.12f, 0.12f), c.nearCorner);
  }
}

TEST_F(RenderTest, CullingMaskHidesObjectsOnOtherLayers) {
  auto& cam = MakeCamera({0, 0, -3});
  MakeLight({30, 20, 0});
  auto& hidden = MakeShape("Hidden", PrimitiveType::Cube, {Lit({1, 0, 0, 1})});
  hidden.gameObject().SetLayer(8);
  Frame();
  EXPECT_TRUE(IsRed(Centre())) << "every layer is seen by default";

  // Clears bit 8 alone, so only layer 8 drops out of this camera's view.
  cam.cullingMask = ~(1u << 8);
  Frame();
  EXPECT_TRUE(Near(Centre(), Color::Black()));
}

TEST_F(RenderTest, DisabledRenderersAndInactiveObjectsDrawNothing) {
  MakeCamera({0, 0, -3});
  MakeLight({30, 20, 0});
  auto& cube = MakeShape("Cube", PrimitiveType::Cube, {Lit({1, 0, 0, 1})});
  cube.SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(Centre(), Color::Black()));
  // Enabled again before the object is made inactive, so each switch is tested alone. The last
  // frame shows that the cube comes back once both are on.
  cube.SetEnabled(true);
  cube.gameObject().SetActive(false);
  Frame();
  EXPECT_TRUE(Near(Centre(), Color::Black()));
  cube.gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(IsRed(Centre()));
}

TEST_F(RenderTest, RenderTextureReadBackHoldsWhatItsCameraSaw) {
  // The main camera sees blue; a second camera renders the red cube into a texture.
  MakeCamera({0, 0, -3}, {0, 0, 1, 1}).cullingMask = 0;
  MakeLight({30, 20, 0});
  auto target = std::make_shared<engine::RenderTexture>(32, 32);
  auto& preview = MakeCamera({0, 0, -3}, {1, 1, 1, 1});
  preview.targetTexture = target;
  // Only bit 31 is set, matching the cube's layer below. The main camera's mask is 0, so its
  // picture stays plain blue whatever the scene holds.
  preview.cullingMask = 1u << 31;
  auto& cube = MakeShape("Preview Cube", PrimitiveType::Cube, {Lit({1, 0, 0, 1})});
  cube.gameObject().SetLayer(31);
  Frame();

  EXPECT_TRUE(Near(Centre(), {0, 0, 1, 1})) << "the screen shows only the main camera";
  auto copy = target->ToTexture();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->width(), 32);
  EXPECT_TRUE(IsRed(copy->GetPixel(16, 16)));
  EXPECT_TRUE(Near(copy->GetPixel(1, 1), Color::White()));

  // Read back through the active target into part of another texture.
  engine::Texture atlas(64, 32);
  // The active target is static state, and ReadPixels copies from it. It is set back to null after
  // the copy so that later reads do not come from this texture.
  engine::RenderTexture::SetActive(target);
  // Copies the whole target to x = 32 in the atlas, so the target's centre (16, 16) arrives at
  // (48, 16), while the atlas's left half is not written.
  ASSERT_TRUE(atlas.ReadPixels({0, 0, 32, 32}, 32, 0));
  engine::RenderTexture::SetActive(nullptr);
  EXPECT_TRUE(IsRed(atlas.GetPixel(48, 16)));
  EXPECT_EQ(atlas.GetPixel(16, 16).a, 0.0f) << "outside the copied rectangle stays as it was";
}

TEST_F(RenderTest, CameraRenderOnRequestDrawsADisabledCameraOnce) {
  MakeCamera({0, 0, -3}).cullingMask = 0;
  MakeLight({30, 20, 0});
  auto target = std::make_shared<engine::RenderTexture>(16, 16);
  auto& once = MakeCamera({0, 0, -3}, {1, 1, 1, 1});
  once.targetTexture = target;
  // Disabled before the first frame, so only the explicit Render() below can put the cube into the
  // target.
  once.SetEnabled(false);
  MakeShape("Cube", PrimitiveType::Cube, {Lit({1, 0, 0, 1})});
  Frame();
  EXPECT_FALSE(IsRed(target->ToTexture()->GetPixel(8, 8))) << "a disabled camera does not draw by itself";
  once.Render();
  EXPECT_TRUE(IsRed(target->ToTexture()->GetPixel(8, 8)));
}

TEST_F(RenderTest, LaterMaterialsDrawOverEarlierOnes) {
  MakeCamera({0, 0, -3});
  MakeLight({30, 20, 0});
  auto unlitGreen = std::make_shared<engine::Material>("unlit");
  unlitGreen->SetColor({0, 1, 0, 1});
  auto unlitRed = std::make_shared<engine::Material>("unlit");
  unlitRed->SetColor({1, 0, 0, 1});
  // Both materials draw the same faces at the same depth, so red shows only if the later draw also
  // passes where depths are equal.
  MakeShape("Cube", PrimitiveType::Cube, {unlitGreen, unlitRed});
  Frame();
  EXPECT_TRUE(Near(Centre(), {1, 0, 0, 1}));
}

TEST_F(RenderTest, TransparentZoneTintsWhatLiesBehindIt) {
  MakeCamera({0, 0, -3}, {0, 0, 1, 1});
  auto zone = std::make_shared<engine::Material>("zone");
  // Evenly blended over blue, one layer gives about 0.5 red and 0.5 blue; the limits of 0.2 below
  // leave room around that.
  zone->SetColor({1, 0, 0, 0.5f});
  MakeShape("Zone", PrimitiveType::Cube, {zone});
  Frame();
  const Color c = Centre();
  EXPECT_GT(c.r, 0.2f);
  EXPECT_GT(c.b, 0.2f) << "the background shows through";
}

TEST_F(RenderTest, SkyboxClearDrawsTheGradientSky) {
  auto& cam = MakeCamera({0, 0, 0});
  cam.clearFlags = engine::CameraClearFlags::Skybox;
  auto& env = world().CreateObject("Surroundings").AddComponent<engine::Environment>();
  env.settings.skyTopColor = {0, 0, 1, 1};
  env.settings.skyHorizonColor = {1, 0, 0, 1};
  env.settings.skyBottomColor = {0, 1, 0, 1};
  cam.transform().SetEulerAngles({-60, 0, 0});  // looking up
  Frame();
  const Color up = Centre();
  cam.transform().SetEulerAngles({60, 0, 0});  // looking down
  Frame();
  const Color down = Centre();
  // The red horizon colour may mix into either view, so only the top and bottom colours are
  // compared with each other.
  EXPECT_GT(up.b, up.g);
  EXPECT_GT(down.g, down.b);
}

TEST_F(RenderTest, FogFadesFarObjectsTowardsTheFogColour) {
  MakeCamera({0, 0, -3});
  MakeLight({30, 20, 0});
  auto& env = world().CreateObject("Surroundings").AddComponent<engine::Environment>();
  env.settings.fogColor = {1, 1, 1, 1};
  env.settings.fogDensity = 0.0f;
  auto& cube = MakeShape("Cube", PrimitiveType::Cube, {Lit({1, 0, 0, 1})});
  Frame();
  const Color clear = Centre();
  env.settings.fogDensity = 0.4f;
  cube.transform().SetLocalScale({1, 1, 1});
  Frame();
  const Color foggy = Centre();
  // A pure red cube has next to no green of its own, so a rise in green shows how much white fog
  // was mixed in.
  EXPECT_GT(foggy.g, clear.g + 0.2f);
}

TEST_F(RenderTest, ShadowsFallOnTheFloorUnderACaster) {
  auto& cam = MakeCamera({0, 6, -4});
  // From a height of 6, a pitch of 56 degrees meets the floor 6 / tan(56 degrees), about 4.05,
  // further on, which is close to the origin from z = -4.
  cam.transform().SetEulerAngles({56, 0, 0});  // looking down at the floor's centre
  auto& light = MakeLight({90, 0, 0});          // shining straight down
  light.shadowStrength = 1;
  MakeSurroundings();
  auto& floor = MakeShape("Floor", PrimitiveType::Plane, {Lit({1, 1, 1, 1})});
  // A flat box above the floor's centre; the camera sees the floor under it past its edge.
  auto& caster = MakeShape("Caster", PrimitiveType::Cube, {Lit({1, 1, 1, 1})}, {0, 1.5f, 0});
  // The line of sight to the origin passes the height of 1.5 at z = -1, clear of the box's near
  // edge at about z = -0.4, so the shadowed floor stays visible.
  caster.transform().SetLocalScale({0.8f, 0.1f, 0.8f});
  auto floorPixel = [&](const Vec3& world) {
    const Vec3 p = cam.WorldToScreenPoint(world);
    return Luma(Pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
  };

  // The box is drawn in both frames and only its shadow is switched, so a change in brightness
  // cannot come from the box itself.
  caster.castShadows = false;
  Frame();
  // Serves as the yardstick for every later floor check, the wide floor and the strip included.
  const float unshadowed = floorPixel({0, 0, 0});
  EXPECT_NEAR(unshadowed, floorPixel({2, 0, 0}), 0.03f);

  caster.castShadows = true;
  Frame();
  EXPECT_LT(floorPixel({0, 0, 0}), unshadowed * 0.6f) << "under the caster";
  EXPECT_NEAR(floorPixel({2, 0, 0}), unshadowed, 0.03f) << "away from it";

  // A floor far wider than the shadowed box, of which the camera sees some 10 m: the map
  // spans what the camera sees, not the whole box, and still holds the shadow.
  floor.transform().SetLocalScale({40, 1, 40});
  Frame();
  const engine::QualityPreset& q = engine::QualitySettings::current();
  const float texel = q.shadowDistance * 2.0f / static_cast<float>(q.shadowMapSize);
  // Map size times texel is the width covered in the world. At the preset's full size that would
  // be twice shadowDistance, four times the limit here.
  EXPECT_LT(static_cast<float>(render->gl()->stats().shadowMapSize) * texel, 0.5f * q.shadowDistance);
  EXPECT_LT(floorPixel({0, 0, 0}), unshadowed * 0.6f) << "under the caster, on the wide floor";
  EXPECT_NEAR(floorPixel({2, 0, 0}), unshadowed, 0.03f) << "away from it, on the wide floor";

  // A narrow strip across the view, far longer than it: no corner of the box is in view and
  // no edge of the view meets the box, only the strip's long edges cross the view's sides.
  floor.transform().SetLocalScale({40, 1, 0.02f});
  Frame();
  EXPECT_LT(static_cast<float>(render->gl()->stats().shadowMapSize) * texel, 0.5f * q.shadowDistance);
  EXPECT_LT(floorPixel({0, 0, 0}), unshadowed * 0.6f) << "under the caster, on the strip";
}

TEST_F(RenderTest, LitCodeLeftOutForWhatAMaterialDoesNotUseDrawsTheSamePicture) {
  // Lit faces in and out of shadow and an unlit one; first with no texture, no gloss and no
  // fog (the shaders compiled without them), then through the full shaders with a white
  // texture, a vanishing gloss and a vanishing fog.
  auto& cam = MakeCamera({0, 5, -5});
  cam.transform().SetEulerAngles({40, 0, 0});
  MakeLight({60, 30, 0}).shadowStrength = 1;
  auto& env = world().CreateObject("Surroundings").AddComponent<engine::Environment>();
  env.settings.ambientLight = {0.12f, 0.12f, 0.12f, 1};
  env.settings.fog = true;
  env.settings.fogColor = {1, 1, 1, 1};
  env.settings.fogDensity = 0;
  auto floor = Lit({0.3f, 0.8f, 0.5f, 1});
  auto box = Lit({0.9f, 0.4f, 0.2f, 1});
  MakeShape("Floor", PrimitiveType::Plane, {floor});
  MakeShape("Box", PrimitiveType::Cube, {box}, {0, 1, 0}, {0, 30, 0});
  auto flat = std::make_shared<engine::Material>("unlit");
  flat->SetColor({0.5f, 0.3f, 0.9f, 1});
  MakeShape("Flat", PrimitiveType::Cube, {flat}, {-1.5f, 0.5f, 1}, {0, 30, 0});
  Frame();
  // Holds on to the first picture, because the next Frame() points the fixture's frame at a new
  // capture.
  const auto plain = frame;

  for (auto& m : {floor, box, flat}) {
    m->SetTexture("_MainTex", engine::Texture::Solid(Color::White()));
    // Not zero, so the gloss code is in use, yet far too small to change a pixel.
    m->SetFloat("_Glossiness", 1e-7f);
  }
  env.settings.fogDensity = 1e-6f;
  Frame();
  int differing = 0;
  // A tolerance of 2.5 / 255 lets a channel differ by two 8-bit steps; three steps already count
  // as differing.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (!Near(plain->GetPixel(x, y), Pixel(x, y), 2.5f / 255)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(RenderTest, RenderScaleDrawsTheViewSmallerAndScalesItToTheScreen) {
  // The fixture selects quality level 1, so this is the scale in force; the 96 x 64 view is drawn
  // at 48 x 32.
  engine::QualitySettings::SetRenderScale(1, 0.5f);
  MakeCamera({0, 0, -3}, {0, 0, 1, 1});
  MakeLight({30, 20, 0});
  MakeShape("Cube", PrimitiveType::Cube, {Lit({1, 0, 0, 1})});
  // A quad of a single pixel would spread or vanish if it were scaled with the view, and its
  // neighbour at (1, 0) is checked for that.
  render->AddOverlayPainter([](engine::Overlay& o) { o.AddQuad({0, 0, 1, 1}, Color::White()); });
  Frame();
  // The setting is static and would outlive this test; the frame is already captured, so the
  // checks do not need it.
  engine::QualitySettings::SetRenderScale(1, 1.0f);
  EXPECT_EQ(frame->width(), kWidth);
  EXPECT_EQ(frame->height(), kHeight);
  EXPECT_TRUE(IsRed(Centre()));
  EXPECT_TRUE(Near(Pixel(kWidth - 3, kHeight - 3), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(Pixel(0, 0), Color::White())) << "the overlay stays at full resolution";
  EXPECT_TRUE(Near(Pixel(1, 0), {0, 0, 1, 1}));
}

TEST_F(RenderTest, ScreenshotWritesAPngOfTheLastFrame) {
  MakeCamera({0, 0, -3}, {0, 0, 1, 1});
  Frame();
  const auto file = std::filesystem::temp_directory_path() / "ferrolune-render-shot.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(render->SaveScreenshot(file));
  auto read = engine::Texture::LoadFile(file, "shot");
  EXPECT_EQ(read->width(), kWidth);
  EXPECT_EQ(read->height(), kHeight);
  EXPECT_TRUE(Near(read->GetPixel(5, 5), {0, 0, 1, 1}));
  std::filesystem::remove(file);
  EXPECT_FALSE(render->SaveScreenshot("/nonexistent-folder/shot.png"));

  // A link at the name is never written through: its target keeps what it held.
  const auto victim = std::filesystem::temp_directory_path() / "ferrolune-render-victim.txt";
  std::ofstream(victim) << "victim";
  std::filesystem::create_symlink(victim, file);
  std::string problem;
  EXPECT_FALSE(render->SaveScreenshot(file, &problem));
  EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
  EXPECT_EQ(std::filesystem::file_size(victim), 6u);
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  std::filesystem::remove(file);
  std::filesystem::remove(victim);
}

TEST_F(RenderTest, FrameCountersTellWhatTheFrameSentToGl) {
  MakeCamera({0, 0, -4});
  auto& light = MakeLight({30, 20, 0});
  light.shadows = engine::LightShadows::None;
  MakeSurroundings();
  const auto red = Lit({1, 0, 0, 1});
  MakeShape("Left", PrimitiveType::Cube, {red}, {-1, 0, 0});
  MakeShape("Right", PrimitiveType::Cube, {red}, {1, 0, 0});
  MakeShape("Behind", PrimitiveType::Cube, {red}, {0, 0, -10});  // culled: no counts
  const auto cubeVertices = static_cast<long long>(engine::Mesh::Primitive(PrimitiveType::Cube)->indices.size());
  Frame();
  const engine::RenderStats& s = render->gl()->stats();
  EXPECT_EQ(s.drawCalls, 1) << "one mesh and material: both cubes in one instanced draw";
  EXPECT_EQ(s.shadowDrawCalls, 0);
  EXPECT_EQ(s.vertices, 2 * cubeVertices);
  EXPECT_EQ(s.programBinds, 1) << "one material, one program for both cubes";
  EXPECT_EQ(s.bufferBinds, 3) << "the instances' buffer, the cube's vertex array, the instances on it";
  EXPECT_EQ(s.textureBinds, 2) << "the shadow map's, and white once for both untextured cubes";
  EXPECT_GT(s.submitCpuMs, 0);

  // With shadows the casters in the light's box are counted apart, here in one draw too.
  light.shadows = engine::LightShadows::Hard;
  Frame();
  EXPECT_EQ(render->gl()->stats().drawCalls, 1);
  EXPECT_EQ(render->gl()->stats().shadowDrawCalls, 1);
  EXPECT_GE(render->gl()->stats().vertices, 4 * cubeVertices);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// A headless 32 x 32 window for the engine, and the F12 press that asks it for a screenshot.
engine::RenderModule& OpenSmallWindow(engine::Engine& e) {
  engine::WindowOptions w;
  w.headless = true;
  w.width = 32;
  w.height = 32;
  return engine::CreateWindowAndRenderer(e, w);
}

void PressF12(engine::Engine& e) {
  SDL_Event f12{};
  f12.type = SDL_KEYDOWN;
  f12.key.keysym.sym = SDLK_F12;
  e.FindModule<engine::PlatformModule>()->Dispatch(f12);
  e.RunFrame(0.02f);
}

TEST(Screenshots, F12WritesANewPngIntoTheDataFolderEachPress) {
  const auto dir = std::filesystem::temp_directory_path() / "ferrolune-render-f12";
  std::filesystem::remove_all(dir);
  engine::EngineOptions o = FixtureOptions();
  o.dataDir = dir;
  engine::Engine e(o);
  ASSERT_FALSE(OpenSmallWindow(e).IsNull());
  ASSERT_TRUE(e.FindModule<engine::PlatformModule>());
  for (int press = 0; press < 2; ++press) PressF12(e);
  int pngs = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().extension(), ".png");
    EXPECT_EQ(engine::Texture::LoadFile(entry.path(), "shot")->width(), 32);
    ++pngs;
  }
  EXPECT_EQ(pngs, 2) << "a second press in the same second does not overwrite the first";
  std::filesystem::remove_all(dir);
}

// Dangling links planted at the coming seconds' names lead nowhere: the PNG lands in the data
// folder under a free name.
TEST(Screenshots, F12PassesOverALinkAtItsName) {
  const auto dir = std::filesystem::temp_directory_path() / "ferrolune-render-f12-link";
  const auto elsewhere = std::filesystem::temp_directory_path() / "ferrolune-render-f12-elsewhere";
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(elsewhere);
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(elsewhere);
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t < now + 5; ++t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &tm);
    std::filesystem::create_symlink(elsewhere / name, dir / name);
  }
  engine::EngineOptions o = FixtureOptions();
  o.dataDir = dir;
  engine::Engine e(o);
  ASSERT_FALSE(OpenSmallWindow(e).IsNull());
  PressF12(e);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  int pngs = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) pngs += std::filesystem::is_regular_file(entry.symlink_status());
  EXPECT_EQ(pngs, 1);
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(elsewhere);
}

}  // namespace
}  // namespace rendertest
