// Canvas scaling, rect-transform geometry and the layout groups.

#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/ui/LayoutGroup.h"
#include "UiFixture.h"

namespace engine::test {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(CanvasScalerTest, ScalesFromTheReferenceResolution) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
  };
  const Case cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},
      {{1280, 720}, 0.5f, 2.0f / 3.0f},
      {{3840, 2160}, 0.5f, 2.0f},
      {{2560, 1080}, 0.5f, std::sqrt(2560.0f / 1920.0f)},  // wider: halfway in log space
      {{2560, 1080}, 0.0f, 2560.0f / 1920.0f},             // width only
      {{2560, 1080}, 1.0f, 1.0f},                          // height only
      {{0, 0}, 0.5f, 1.0f},                                // no screen yet
  };
  CanvasScaler scaler;
  scaler.safeSize = {0, 0};
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFor(c.screen), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 720}), 1.5f);
}

// The safe box always fits: tall and ultra-wide screens scale down until it does, screens
// of the reference's shape keep the matched factor.
TEST(CanvasScalerTest, KeepsTheSafeSizeOnTheScreen) {
  struct Case {
    Vec2 screen;
    float expected;
  };
  const Case cases[] = {
      {{1920, 1080}, 1.0f},
      {{1280, 720}, 2.0f / 3.0f},
      {{2340, 1080}, std::sqrt(2340.0f / 1920.0f)},  // the height still holds 960 units
      {{2560, 1080}, 1080.0f / 960.0f},              // wider: the height is what limits
      {{720, 1280}, 720.0f / 1200.0f},               // portrait: the width is what limits
  };
  CanvasScaler scaler;
  for (const Case& c : cases) {
    const float s = scaler.ScaleFor(c.screen);
    EXPECT_NEAR(s, c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
    EXPECT_GE(c.screen.x / s, scaler.safeSize.x - 1e-2f);
    EXPECT_GE(c.screen.y / s, scaler.safeSize.y - 1e-2f);
  }
}

class SmallScreenTest : public UiTest {
 protected:
  SmallScreenTest() : UiTest(1280, 720) {}
};

TEST_F(SmallScreenTest, CanvasCoversTheScreenInReferenceUnits) {
  Canvas& canvas = MakeCanvas("Canvas");
  EXPECT_NEAR(canvas.scaleFactor(), 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(canvas.size().x, 1920, 1e-2f);
  EXPECT_NEAR(canvas.size().y, 1080, 1e-2f);
  ExpectRect(canvas.frame().screenRect(), 0, 0, 1280, 720);
}

TEST_F(SmallScreenTest, RectTransformPlacesItsRectangleFromAnchorsPivotAndSize) {
  Canvas& canvas = MakeCanvas("Canvas");
  // Canvas units are 2/3 of a pixel here: 1920 x 1080 units over 1280 x 720 pixels.
  auto& centred = *MakeRect("Centred", canvas.transform(), {300, 150}, {30, -60}).GetComponent<RectTransform>();
  ExpectRect(centred.GetWorldRect(), 640 + 20 - 100, 360 - 40 - 50, 200, 100);
  EXPECT_NEAR(centred.screenPosition().x, 660, 1e-3f);

  // Top-right corner, pivot at the corner: sticks there whatever the size.
  auto& corner = *MakeRect("Corner", canvas.transform(), {150, 75}).GetComponent<RectTransform>();
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  corner.SetAnchoredPosition({-30, -30});
  ExpectRect(corner.GetWorldRect(), 1280 - 20 - 100, 720 - 20 - 50, 100, 50);

  // Stretched over the parent with a margin of 60 units on each side.
  auto& stretched = *MakeRect("Stretched", centred.transform(), {-60, -30}).GetComponent<RectTransform>();
  stretched.anchorMin = {0, 0};
  stretched.anchorMax = {1, 1};
  ExpectRect(stretched.GetWorldRect(), 560 + 20, 270 + 10, 160, 80);
  EXPECT_NEAR(stretched.rect().width, 240, 1e-3f);

  // The local scale scales about the pivot, children included.
  centred.transform().SetLocalScale({2, 2, 1});
  ExpectRect(centred.GetWorldRect(), 660 - 200, 320 - 100, 400, 200);
  ExpectRect(stretched.GetWorldRect(), 660 - 160, 320 - 80, 320, 160);
}

TEST_F(SmallScreenTest, ScreenPositionRoundTripsThroughTheAnchoredPosition) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto& rt = *MakeRect("Knob", canvas.transform(), {90, 90}).GetComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.SetScreenPosition({100, 200});
  EXPECT_NEAR(rt.screenPosition().x, 100, 1e-3f);
  EXPECT_NEAR(rt.screenPosition().y, 200, 1e-3f);
  EXPECT_NEAR(rt.anchoredPosition().x, 150, 1e-3f);
  EXPECT_NEAR(rt.anchoredPosition().y, 300, 1e-3f);
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, VerticalGroupStacksActiveChildrenBelowThePadding) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& list = MakeRect("List", canvas.transform(), {400, 1000});
  auto& group = list.AddComponent<VerticalLayoutGroup>();
  group.padding = {10, 10, 20, 0};
  group.spacing = 5;
  RectTransform& a = *MakeRect("A", list.transform(), {50, 100}).GetComponent<RectTransform>();
  GameObject& hidden = MakeRect("Hidden", list.transform(), {50, 500});
  hidden.SetActive(false);
  RectTransform& b = *MakeRect("B", list.transform(), {50, 60}).GetComponent<RectTransform>();
  ui_->UpdateLayout();
  // The list's top edge is at 540 + 500 on a 1920 x 1080 screen.
  ExpectRect(a.GetWorldRect(), 960 - 200 + 10, 1040 - 20 - 100, 380, 100);
  ExpectRect(b.GetWorldRect(), 960 - 200 + 10, 1040 - 20 - 100 - 5 - 60, 380, 60);
  EXPECT_NEAR(group.preferredSize().y, 20 + 100 + 5 + 60, 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsAndFitterGrowsTheContent) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& content = MakeRect("Content", canvas.transform(), {460, 0});
  auto& rt = *content.GetComponent<RectTransform>();
  rt.pivot = {0.5f, 1};
  auto& grid = content.AddComponent<GridLayoutGroup>();
  grid.cellSize = {100, 50};
  grid.spacing = {20, 10};
  grid.padding = {10, 10, 10, 10};
  content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 9; ++i) cells.push_back(MakeRect("Cell", content.transform(), {1, 1}).GetComponent<RectTransform>());
  ui_->UpdateLayout();

  // 440 units inside the padding hold 3 cells of 100 with spacing 20 (not 4: 4 x 120 - 20 = 460).
  EXPECT_EQ(grid.ColumnCount(9), 3);
  EXPECT_NEAR(rt.rect().height, 10 + 3 * 50 + 2 * 10 + 10, 1e-3f);
  const float left = 960 - 230, top = 540;
  ExpectRect(cells[0]->GetWorldRect(), left + 10, top - 10 - 50, 100, 50);
  ExpectRect(cells[2]->GetWorldRect(), left + 10 + 240, top - 10 - 50, 100, 50);
  ExpectRect(cells[4]->GetWorldRect(), left + 10 + 120, top - 10 - 60 - 50, 100, 50);

  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 2;
  ui_->UpdateLayout();
  EXPECT_NEAR(rt.rect().height, 10 + 5 * 50 + 4 * 10 + 10, 1e-3f);
  ExpectRect(cells[8]->GetWorldRect(), left + 10, top - 10 - 4 * 60 - 50, 100, 50);
}

// Each layout lays out what the hierarchy holds now: groups added, shown, hidden, switched
// off or moved elsewhere since the last layout.
TEST_F(LayoutTest, LayoutFollowsChangesOfTheHierarchy) {
  Canvas& canvas = MakeCanvas("Canvas");
  Canvas& other = MakeCanvas("Other");
  GameObject& list = MakeRect("List", canvas.transform(), {400, 1000});
  RectTransform& a = *MakeRect("A", list.transform(), {50, 100}).GetComponent<RectTransform>();
  const auto top = [&] { return a.GetWorldRect().yMax(); };
  ui_->UpdateLayout();
  EXPECT_NEAR(top(), 540 + 50, 1e-3f);  // no group: where its own rectangle puts it

  auto& group = list.AddComponent<VerticalLayoutGroup>();
  group.padding = {0, 0, 20, 0};
  const auto laidOutAt = [&](float y) {
    a.anchorMin = a.anchorMax = {0.5f, 0.5f};  // undo the last layout
    a.sizeDelta = {50, 100};
    a.SetAnchoredPosition({0, 0});
    ui_->UpdateLayout();
    return std::abs(top() - y) < 1e-3f;
  };
  EXPECT_TRUE(laidOutAt(1040 - 20)) << "a group added";
  list.SetActive(false);
  EXPECT_TRUE(laidOutAt(540 + 50)) << "a group hidden";
  list.SetActive(true);
  group.padding.top = 30;
  EXPECT_TRUE(laidOutAt(1040 - 30)) << "a group shown again";
  group.SetEnabled(false);
  EXPECT_TRUE(laidOutAt(540 + 50)) << "a group switched off";
  group.SetEnabled(true);
  list.transform().SetParent(&other.transform(), false);
  EXPECT_TRUE(laidOutAt(1040 - 30)) << "a group moved to another canvas";
  canvas.SetEnabled(false);
  EXPECT_TRUE(laidOutAt(1040 - 30)) << "its old canvas hidden";
  other.SetEnabled(false);
  EXPECT_TRUE(laidOutAt(540 + 50)) << "its canvas hidden";
  other.SetEnabled(true);
  engine::Destroy(group);
  Frame();
  EXPECT_TRUE(laidOutAt(540 + 50)) << "a group destroyed";
}

}  // namespace
}  // namespace engine::test
