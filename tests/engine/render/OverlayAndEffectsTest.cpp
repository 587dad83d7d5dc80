// The overlay the UI draws through, world text, post-processing and the shaders' ES form.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Shader.h"
#include "engine/render/WorldText.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Rect;

// Compares red, green and blue only, so a wrong alpha passes unnoticed. The default tolerance of
// 0.06 is about 15 steps of an 8-bit channel, room for rounding and blending.
bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

TEST_F(RenderTest, OverlayQuadsDrawInScreenPixelsFromTheLowerLeft) {
  // The camera sees no objects and clears to black, so a pixel that no quad reached reads as
  // black.
  MakeCamera({0, 0, 0}, Color::Black());
  render->AddOverlayPainter([](engine::Overlay& o) {
    o.AddQuad({0, 0, 20, 10}, {1, 0, 0, 1});                      // lower left
    // The radius of 15 is half of the 30-pixel side, which turns the square into a circle centred
    // at (75, 45).
    o.AddQuad({60, 30, 30, 30}, {1, 1, 1, 1}, 15);                // a disc
    o.AddQuad({60, 30, 30, 30}, {0, 0, 1, 0.5f});                 // half-transparent over it
    // The clip keeps x 0 to 10 and y 40 to 50 of the next quad. The probe at (20, 45) lies inside
    // the quad's own 40-pixel width, so only the clip can keep it black.
    o.PushClip({0, 40, 10, 10});
    o.AddQuad({0, 40, 40, 20}, {0, 1, 0, 1});                     // clipped to 10 x 10
    o.PopClip();
  });
  Frame();
  EXPECT_TRUE(Near(Pixel(5, 5), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(Pixel(25, 5), Color::Black()));
  EXPECT_TRUE(Near(Pixel(5, 45), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(Pixel(20, 45), Color::Black())) << "outside the clip rectangle";
  // Half blue over white: 0.5 * (0, 0, 1) + 0.5 * (1, 1, 1) = (0.5, 0.5, 1).
  EXPECT_TRUE(Near(Pixel(75, 45), {0.5f, 0.5f, 1, 1})) << "blended over the disc";
  // The pixel is about 19 from the disc's centre, beyond its radius of 15, so the blue blends with
  // the black background and gives 0.5 blue with no white in it.
  EXPECT_TRUE(Near(Pixel(61, 31), {0, 0, 0.5f, 1})) << "the disc's corner is cut round";
}

// Quads that reach no pixel are left out; the ones around them keep their own places.
TEST_F(RenderTest, OverlayQuadsOffTheScreenOrOutsideTheirClipLeaveTheOthersInPlace) {
  MakeCamera({0, 0, 0}, Color::Black());
  render->AddOverlayPainter([](engine::Overlay& o) {
    o.AddQuad({0, -500, 96, 480}, {1, 1, 1, 1});  // slid away below the screen
    o.AddQuad({0, 0, 20, 10}, {1, 0, 0, 1});
    o.AddQuad({200, 0, 50, 50}, {1, 1, 1, 1});    // right of the screen
    o.PushClip({50, 50, 10, 10});
    o.AddQuad({0, 20, 20, 20}, {1, 1, 1, 1});     // outside its clip
    o.AddQuad({50, 50, 20, 20}, {0, 0, 1, 1});
    o.PopClip();
    // Half a turn about (0, 30) carries x -20..0 to 0..20 and leaves y at 25..35. The
    // untransformed rectangle is wholly left of the screen, so leaving quads out by that rectangle
    // alone would lose this one.
    engine::Transform2D turned;
    turned.pivot = {0, 30};
    turned.rotationDegrees = 180;
    o.AddQuad({-20, 25, 20, 10}, {0, 1, 0, 1}, 0, nullptr, {0, 0, 1, 1}, turned);  // turned onto the screen
  });
  Frame();
  EXPECT_TRUE(Near(Pixel(5, 5), {1, 0, 0, 1}));
  // Row 22 is inside the white quad's y 20..40 but below the turned green quad's 25..35, so
  // neither may colour it.
  EXPECT_TRUE(Near(Pixel(5, 22), Color::Black())) << "outside its clip";
  EXPECT_TRUE(Near(Pixel(55, 55), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(Pixel(65, 65), Color::Black())) << "clipped";
  EXPECT_TRUE(Near(Pixel(50, 5), Color::Black())) << "nothing from the quads off the screen";
  EXPECT_TRUE(Near(Pixel(10, 30), {0, 1, 0, 1})) << "placed by its transform";
}

TEST_F(RenderTest, OverlayTextDrawsGlyphsUpToTheVisibleLimit) {
  MakeCamera({0, 0, 0}, Color::Black());
  auto font = engine::Font::Default();
  ASSERT_TRUE(font);
  // The full layout is never drawn; it only supplies the place of the third glyph. Both layouts
  // take the same text, size and box, so their first two glyphs should line up.
  const auto all = font->Layout("HHHH", 20, 96, 64, engine::TextAnchor::MiddleLeft, false);
  const auto two = font->Layout("HHHH", 20, 96, 64, engine::TextAnchor::MiddleLeft, false, 2);
  EXPECT_EQ(all.characterCount, 4);
  EXPECT_EQ(two.glyphs.size(), 2u);
  // The painter holds the layout by reference and runs during the frame, so the layout has to
  // outlive the call to Frame.
  render->AddOverlayPainter([&](engine::Overlay& o) { o.AddText(two, {0, 0}, Color::White()); });
  Frame();
  auto whiteIn = [&](int x0, int x1) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y).r > 0.5f ? 1 : 0;
    return n;
  };
  const float half = all.glyphs[2].rect.x;  // where the third glyph would start
  EXPECT_GT(whiteIn(0, static_cast<int>(half)), 10);
  // The column that holds the boundary is counted in neither range, because the third glyph may
  // start at a fraction of a pixel and the second may end there.
  EXPECT_EQ(whiteIn(static_cast<int>(half) + 1, kWidth), 0);
}

// Plain panels read no texture: they join the draw of the text or image before or after them,
// and each still shows in its place and order.
TEST_F(RenderTest, OverlayPanelsShareTheDrawOfTheirTextAndImages) {
  MakeCamera({0, 0, 0}, Color::Black());
  auto font = engine::Font::Default();
  ASSERT_TRUE(font);
  const auto label = font->Layout("HH", 24, 40, 30, engine::TextAnchor::MiddleCenter, false);
  auto green = engine::Texture::Solid({0, 1, 0, 1});
  auto blue = engine::Texture::Solid({0, 0, 1, 1});
  render->AddOverlayPainter([&](engine::Overlay& o) {
    o.AddQuad({0, 0, 40, 30}, {1, 0, 0, 1});  // a red panel with white text on it
    o.AddText(label, {0, 0}, Color::White());
    o.AddQuad({50, 0, 40, 30}, {1, 1, 0, 1});
    o.AddQuad({0, 34, 20, 20}, Color::White(), 0, green);  // an image, a panel over part of it
    o.AddQuad({10, 34, 10, 20}, {1, 0, 1, 1});
    o.AddQuad({30, 34, 20, 20}, Color::White(), 0, blue);  // another texture: a draw of its own
  });
  Frame();
  // Six overlay calls come down to three draws, one for each texture: the glyph atlas, green and
  // blue. The red panel joins the text, and the yellow one can join the text or the green image
  // without changing the total.
  EXPECT_EQ(render->gl()->stats().drawCalls, 3) << "panels, text and the green image; the blue image";
  EXPECT_TRUE(Near(Pixel(1, 1), {1, 0, 0, 1}));
  int white = 0;
  // The scan stays within the red panel's 40 x 30 pixels. Red has no green or blue, so a
  // near-white pixel there can only come from the text.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) white += Near(Pixel(x, y), Color::White(), 0.1f) ? 1 : 0;
  EXPECT_GT(white, 10) << "the text shows over its panel";
  EXPECT_TRUE(Near(Pixel(70, 15), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(Pixel(5, 44), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(Pixel(15, 44), {1, 0, 1, 1})) << "the panel over the image";
  EXPECT_TRUE(Near(Pixel(40, 44), {0, 0, 1, 1}));
}

TEST_F(RenderTest, WorldTextDrawsInThePlaneOfItsTransform) {
  MakeCamera({0, 0, -3});
  auto& text = world().CreateObject("Label").AddComponent<engine::WorldText>();
  text.text = "W";
  text.characterSize = 1.5f;
  text.color = {1, 1, 0, 1};
  Frame();
  int yellow = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Color c = Pixel(x, y);
      yellow += c.r > 0.6f && c.g > 0.6f && c.b < 0.3f ? 1 : 0;
    }
  EXPECT_GT(yellow, 20);
  // A mask of 1 has only bit 0 set, while layer 8 needs bit 8 (256), so the camera must now skip
  // the text.
  text.gameObject().SetLayer(8);
  world().Find("Camera")->GetComponent<engine::Camera>()->cullingMask = 1;
  Frame();
  EXPECT_TRUE(Near(Centre(), Color::Black()));
}

TEST_F(RenderTest, PostProcessVolumesAdjustTheFinalFrame) {
  MakeCamera({0, 0, 0}, {0.8f, 0.2f, 0.2f, 1});
  // The reference is taken before any volume exists; the later frames are compared with it.
  Frame();
  const Color plain = Centre();
  auto profile = std::make_shared<engine::PostProcessProfile>();
  profile->colorAdjustments.active = true;
  profile->colorAdjustments.saturation = -100;
  profile->vignette.active = true;
  profile->vignette.intensity = 1;
  // Depth of field and motion blur run along with the rest, but the view is one flat colour from a
  // still camera, so no check here singles them out.
  profile->depthOfField.active = true;
  profile->motionBlur.active = true;
  auto& volume = world().CreateObject("PostProcessing").AddComponent<engine::PostProcessVolume>();
  volume.profile = profile;
  Frame();
  const Color grey = Centre();
  EXPECT_NEAR(grey.r, grey.g, 0.03f) << "saturation -100 leaves grey";
  // Removing saturation should keep the brightness: (0.8, 0.2, 0.2) weighs in at about 0.33, so
  // the grey should be near that in each channel.
  EXPECT_NEAR(Luma(grey), Luma(plain), 0.05f);
  EXPECT_LT(Luma(Pixel(0, 0)), Luma(grey) * 0.5f) << "the vignette darkens the corners";
  volume.SetEnabled(false);
  Frame();
  // The tolerance is tighter than the default, so a trace of the effects left after disabling the
  // volume would show.
  EXPECT_TRUE(Near(Centre(), plain, 0.02f));
}

TEST_F(RenderTest, EveryShaderCompilesForDesktopAndAsGlslEs300) {
  // A desktop context accepts GLSL ES 3.00 source from OpenGL 4.3 on, or earlier with this
  // extension. Without either, only the desktop programs are checked.
  const bool es = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_ES3_compatibility");
  for (const std::string& name : engine::Shader::Names()) {
    SCOPED_TRACE(name);
    EXPECT_NE(engine::Shader::Find(name)->Program(), 0u);
    if (!es) continue;
    using S = engine::Shader;
    for (int variant : std::initializer_list<int>{S::kPlain, S::kShadow1, S::kShadow4, S::kFull,
                                                  S::kFull | S::kNoTexture | S::kNoSpecular | S::kNoFog,
                                                  S::kShadow4 | S::kNoTexture | S::kInstanced, S::kFull | S::kInstanced}) {
      const unsigned program = engine::CompileProgram(S::StageSource(name, false, true, variant),
                                                      S::StageSource(name, true, true, variant), name + " (ES)");
      // A failed variant does not stop the loop, so one run reports them all. Deleting program 0
      // afterwards is harmless, as GL ignores it.
      EXPECT_NE(program, 0u) << "variant " << variant;
      glDeleteProgram(program);
    }
  }
  EXPECT_THROW(engine::Shader::Find("chrome"), engine::ContentError);
}

TEST_F(RenderTest, GrassBendsAwayFromThePlayer) {
  // A tall thin blade seen from the side; the player beside its tip pushes the tip away.
  MakeCamera({0, 1, -3}, Color::Black());
  MakeLight({30, 20, 0});
  auto grass = std::make_shared<engine::Material>("grass");
  auto& blade = MakeShape("Blade", engine::PrimitiveType::Cube, {grass}, {0, 1, 0});
  blade.transform().SetLocalScale({0.1f, 2, 0.1f});
  // Locates the tip by brightness alone, which works because the lit blade stands against a black
  // background.
  auto tipColumn = [&] {
    // The mean x of lit pixels in the top rows of the blade.
    double sum = 0;
    int n = 0;
    // Row 0 is the bottom of the frame, so with a height of 64 these are rows 50 to 59.
    for (int y = kHeight - 14; y < kHeight - 4; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (Luma(Pixel(x, y)) > 0.05f) {
          sum += x;
          ++n;
        }
    // Columns start at 0, so -1 cannot be a real mean; the assertion on the upright blade stops
    // the test if nothing was lit.
    return n ? sum / n : -1.0;
  };
  Frame();
  const double upright = tipColumn();
  ASSERT_GT(upright, 0);
  blade.material()->SetVector("_playerPos", {0.4f, 1.8f, 0, 0});  // right of the tip
  Frame();
  const double bent = tipColumn();
  // The margin of a whole pixel keeps small shifts in edge shading from counting as a bend.
  EXPECT_LT(bent, upright - 1.0) << "the tip leans to the left, away from the player";
}

}  // namespace
}  // namespace rendertest
