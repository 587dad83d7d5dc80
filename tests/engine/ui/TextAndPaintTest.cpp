// What the canvases put into the overlay: text with its visible-character limit, wrapping and
// alignment, images with rounded corners, drawing order, disabled canvases and clipping.

#include <algorithm>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

namespace engine::test {
namespace {

// Paints canvases on a 1280 x 720 screen and checks the list of draws that comes out, without
// rendering pixels. Tests build a small hierarchy with the fixture's helpers, change fields on the
// components, then call Paint again to see the effect. Scaled canvases work at 2/3 here, 1280 /
// 1920, so expected pixel sizes are the authored units times 2/3. Each glyph drawn is a separate
// draw, which is what lets TextDraws count visible characters.
class PaintTest : public UiTest {
 protected:
  PaintTest() : UiTest(1280, 720) {}

  Text& MakeText(Transform& parent, const std::string& s, Vec2 size = {1200, 300}) {
    GameObject& go = MakeRect("Text", parent, size);
    auto& text = go.AddComponent<Text>();
    text.text = s;
    text.fontSize = 60;
    return text;
  }
  // The result refers to a list that the next call clears and refills, so tests that compare
  // several paints copy it with plain auto.
  const std::vector<OverlayDraw>& Paint() {
    overlay_.Clear();
    ui_->Paint(overlay_);
    return overlay_.draws();
  }
  static int TextDraws(const std::vector<OverlayDraw>& draws) {
    int n = 0;
    for (const auto& d : draws) n += d.text ? 1 : 0;
    return n;
  }
  Overlay overlay_;
};

TEST_F(PaintTest, VisibleCharacterLimitShowsThatManyCharacters) {
  Canvas& canvas = MakeCanvas("Canvas");
  Text& text = MakeText(canvas.transform(), "Ferrolune");
  // Covers nothing, part, exactly all and more than all of the nine letters; a negative limit
  // means no limit, so -1 expects 9.
  for (int limit : {0, 1, 4, 9, 20, -1}) {
    text.maxVisibleCharacters = limit;
    const int expected = limit < 0 ? 9 : std::min(limit, 9);
    EXPECT_EQ(TextDraws(Paint()), expected) << "limit " << limit;
    if (expected > 0) {
      ASSERT_NE(text.lastLayout(), nullptr);
      // Indices start at 0: a limit of 4 leaves the glyph with index 3 last. With no glyphs back()
      // would be undefined, hence the guard above.
      EXPECT_EQ(text.lastLayout()->glyphs.back().index, expected - 1);
    }
  }
  // Spaces take a place in the count but draw nothing.
  text.text = "a b c";
  // The limit covers "a b", which gives two draws, while characterCount still reports the whole
  // string.
  text.maxVisibleCharacters = 3;
  EXPECT_EQ(TextDraws(Paint()), 2);
  EXPECT_EQ(text.characterCount(), 5);
}

TEST_F(PaintTest, TextIsSetAtTheCanvasScaleInsideItsRectangle) {
  Canvas& canvas = MakeCanvas("Canvas");
  Text& text = MakeText(canvas.transform(), "Play", {600, 200});
  text.alignment = TextAnchor::MiddleCenter;
  text.color = Color::White();
  const auto draws = Paint();
  ASSERT_EQ(TextDraws(draws), 4);
  // 60 units on a 2/3 canvas: 40 pixels; the block sits at the middle of the 400 x 133 px rect.
  EXPECT_NEAR(text.lastLayout()->pixelSize, 40, 1);
  Rect box = draws.front().rect;
  for (const auto& d : draws) {
    // Width has to be updated before x, because xMax() is derived from both. A box at 10 with
    // width 5 joined with a glyph at 4 gives 15 - 4 = 11, then x becomes 4.
    box.width = std::max(box.xMax(), d.rect.xMax()) - std::min(box.x, d.rect.x);
    box.x = std::min(box.x, d.rect.x);
    EXPECT_EQ(d.color, Color::White());
  }
  EXPECT_NEAR(box.center().x, 640, 6);
  for (const auto& d : draws) EXPECT_NEAR(d.rect.center().y, 360, 20);

  // Wrapping breaks at the rectangle's width; without it the line runs on.
  text.text = "one two three four five six seven";
  text.alignment = TextAnchor::UpperLeft;
  Paint();
  // Saved before the next Paint, which lays the text out again without wrapping.
  const int wrappedLines = text.lastLayout()->lineCount;
  text.wrap = false;
  Paint();
  EXPECT_GT(wrappedLines, 1);
  EXPECT_EQ(text.lastLayout()->lineCount, 1);
  EXPECT_GT(text.preferredWidth(), 600);
}

// The player's text size: a label grows by the scale where its rectangle holds the grown text,
// as far as it still fits where it does not, and never below its own size.
TEST_F(PaintTest, TheTextSizeGrowsLabelsAsFarAsTheirRectanglesHoldThem) {
  struct Case {
    const char* what;
    float scale;
    const char* text;
    Vec2 rect;
    bool wrap;
    float minPixels, maxPixels;  // at 40 px a canvas unit of 2/3 for fontSize 60
  };
  const Case cases[] = {
      {"the default draws at the label's size", 1.0f, "Play", {600, 200}, false, 40, 40},
      {"room to grow: the full scale", 1.5f, "Play", {600, 200}, false, 60, 60},
      {"125 %", 1.25f, "Play", {600, 200}, false, 50, 50},
      {"a box too narrow for all of it: as far as it fits", 1.5f, "Settings", {300, 200}, false, 40.5f, 59},
      {"a box too low for the grown lines: they wrap, then stop growing", 1.5f, "one two three four five six", {600, 160},
       true, 40.5f, 59},
      {"too big for its box already: its own size", 1.5f, "a label far longer than its box", {200, 60}, false, 40, 40},
  };
  struct ScaleBack {
    ~ScaleBack() { Text::SetSizeScale(1); }
  } scaleBack;
  Canvas& canvas = MakeCanvas("Canvas");
  for (const Case& c : cases) {
    Text::SetSizeScale(c.scale);
    Text& text = MakeText(canvas.transform(), c.text, c.rect);
    text.wrap = c.wrap;
    Paint();
    ASSERT_NE(text.lastLayout(), nullptr) << c.what;
    const float px = text.lastLayout()->pixelSize;
    EXPECT_GE(px, c.minPixels - 0.01f) << c.what;
    EXPECT_LE(px, c.maxPixels + 0.01f) << c.what;
    if (c.minPixels > 40) {
      // A grown label keeps inside its rectangle (in pixels: 2/3 of its canvas units).
      EXPECT_LE(text.lastLayout()->preferredSize.x, c.rect.x * 2 / 3 + 1) << c.what;
      EXPECT_LE(text.lastLayout()->preferredSize.y, c.rect.y * 2 / 3 + 1) << c.what;
    }
    text.gameObject().SetActive(false);
  }
}

TEST_F(PaintTest, CanvasesDrawInSortOrderAndDisabledOnesDrawNothing) {
  // Top is made first on purpose, so creation order alone would give the opposite result.
  Canvas& top = MakeCanvas("Top", 3);
  Canvas& bottom = MakeCanvas("Bottom", 1);
  GameObject& topPanel = MakeRect("Panel", top.transform(), {300, 300});
  topPanel.AddComponent<Image>().color = Color{1, 0, 0, 1};
  GameObject& bottomPanel = MakeRect("Panel", bottom.transform(), {300, 300});
  auto& rounded = bottomPanel.AddComponent<Image>();
  rounded.color = Color{0, 0, 1, 1};
  rounded.cornerRadius = 30;

  auto draws = Paint();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].color, (Color{0, 0, 1, 1}));  // lower order first
  EXPECT_EQ(draws[1].color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(draws[0].cornerRadius, 20, 1e-3f);   // 30 units at 2/3 scale
  EXPECT_NEAR(draws[0].rect.width, 200, 1e-3f);

  top.SetEnabled(false);
  draws = Paint();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].color, (Color{0, 0, 1, 1}));

  // Top is still disabled from the step above, so no canvas is left to draw.
  bottom.gameObject().SetActive(false);
  rounded.SetEnabled(false);
  EXPECT_TRUE(Paint().empty());
}

TEST_F(PaintTest, ImagesCarryTheirTextureFillAndUvRect) {
  // Unscaled, so one unit is one pixel in the numbers below.
  Canvas& canvas = MakeCanvas("Canvas", 0, false);
  auto texture = std::make_shared<Texture>(4, 4);
  auto& bar = MakeRect("Bar", canvas.transform(), {400, 40}).AddComponent<Image>();
  bar.sprite = texture;
  bar.type = Image::Type::Filled;
  bar.fillAmount = 0.25f;
  bar.fillOrigin = 1;  // from the right
  auto& picture = MakeRect("Picture", canvas.transform(), {128, 128}).AddComponent<RawImage>();
  auto target = std::make_shared<RenderTexture>(16, 16);
  picture.texture = target;
  picture.uvRect = {0.5f, 0, 0.5f, 1};

  auto draws = Paint();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].texture, texture);
  // The bar is centred on 640 and ends at 840; a quarter of 400 filled from the right starts at
  // 740. The uv is cut the same way, from 0.75 to 1.
  EXPECT_NEAR(draws[0].rect.x, 640 + 200 - 100, 1e-3f);
  EXPECT_NEAR(draws[0].rect.width, 100, 1e-3f);
  EXPECT_EQ(draws[0].uv, (Rect{0.75f, 0, 0.25f, 1}));
  EXPECT_EQ(draws[1].texture, target);
  EXPECT_EQ(draws[1].uv, picture.uvRect);

  bar.fillAmount = 0;  // an empty bar draws nothing
  EXPECT_EQ(Paint().size(), 1u);
}

TEST_F(PaintTest, NestedCanvasAndScrollListClipTheirSubtrees) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& view = MakeRect("View", canvas.transform(), {300, 300});
  GameObject& content = MakeRect("Content", view.transform(), {300, 900});
  content.AddComponent<Image>();
  view.AddComponent<ScrollRect>().content = content.GetComponent<RectTransform>();
  GameObject& inner = MakeRect("Inner", canvas.transform(), {60, 60});
  auto& innerCanvas = inner.AddComponent<Canvas>();
  inner.AddComponent<Image>();

  auto draws = Paint();
  ASSERT_EQ(draws.size(), 2u);
  ASSERT_TRUE(draws[0].clip.has_value());
  // The clip is the view's 300 units at 2/3, not the 900 of the content. Inner is a sibling of
  // View, so its draw carries no clip.
  EXPECT_NEAR(draws[0].clip->height, 200, 1e-3f);
  EXPECT_FALSE(draws[1].clip.has_value());

  innerCanvas.SetEnabled(false);  // a disabled inner canvas hides its subtree only
  EXPECT_EQ(Paint().size(), 1u);
  // Inner lies over the screen centre too, so the hit reaching the content shows that a disabled
  // canvas no longer takes part in raycasts.
  EXPECT_EQ(ui_->Raycast({640, 360}), content.GetComponent<Image>());
}

}  // namespace
}  // namespace engine::test
