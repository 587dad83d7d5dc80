// A menu authored in a scene file: every UI component reads its fields through the registry,
// and the wiring works once loaded.

#include "engine/core/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

namespace engine::test {
namespace {

class SceneFileTest : public UiTest {
 protected:
  SceneFileTest() : UiTest(1280, 720) {}
  template <class T>
  T& Get(const std::string& name) {
    GameObject* go = world().Find(name);
    EXPECT_NE(go, nullptr) << name;
    T* c = go ? go->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("no component on " + name);
    return *c;
  }
};

TEST_F(SceneFileTest, MenuSceneLoadsAndWorks) {
  engine_->scenes().LoadScene(0);
  Frame();

  auto& canvas = Get<Canvas>("Canvas");
  EXPECT_EQ(canvas.sortingOrder, 1);
  EXPECT_NEAR(canvas.scaleFactor(), 2.0f / 3.0f, 1e-5f);

  auto& panel = Get<Image>("Panel");
  EXPECT_EQ(panel.color, Color::FromBytes(173, 203, 227));
  EXPECT_FLOAT_EQ(panel.cornerRadius, 24);
  EXPECT_NEAR(panel.rectTransform()->GetWorldRect().width, 1280 - 100 * 2.0f / 3.0f, 1e-3f);

  auto& title = Get<Text>("Title");
  EXPECT_EQ(title.text, "Ferrolune");
  EXPECT_EQ(title.fontSize, 72);
  EXPECT_EQ(title.alignment, TextAnchor::MiddleCenter);
  EXPECT_FALSE(title.wrap);
  EXPECT_EQ(title.maxVisibleCharacters, 4);
  EXPECT_NEAR(title.rectTransform()->GetWorldRect().yMax(), 720 - 40 * 2.0f / 3.0f, 1e-3f);

  // The authored value is settled against the authored range.
  auto& volume = Get<Slider>("Volume");
  EXPECT_FLOAT_EQ(volume.maxValue(), 10);
  EXPECT_TRUE(volume.wholeNumbers());
  EXPECT_FLOAT_EQ(volume.value(), 3);
  EXPECT_FLOAT_EQ(Get<RectTransform>("Fill").anchorMax.x, 0.3f);

  // The button's click list calls the slider; the popup canvas with a button of the same name
  // is disabled and neither covers it nor takes the press.
  std::vector<float> heard;
  volume.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  const Vec2 buttonCentre = Get<RectTransform>("ButtonMax").screenPosition();
  EXPECT_NEAR(buttonCentre.y, 360 + 40, 1e-3f);
  ui_->Pointer(0, buttonCentre, TouchPhase::Began);
  EXPECT_EQ(Get<Image>("ButtonMax").drawColor(), Color::FromBytes(229, 99, 102) * Color::FromBytes(128, 128, 128));
  ui_->Pointer(0, buttonCentre, TouchPhase::Ended);
  EXPECT_EQ(heard, std::vector<float>{9});
  volume.SetValue(0);
  EXPECT_TRUE(ui_->PressButton("ButtonMax"));
  EXPECT_FLOAT_EQ(volume.value(), 9);

  // The level list: a grid of 3 columns in 680 units, fitted to 3 rows, inside a clamped list.
  auto& grid = Get<GridLayoutGroup>("Content");
  EXPECT_EQ(grid.ColumnCount(7), 3);
  EXPECT_NEAR(Get<RectTransform>("Content").rect().height, 10 + 3 * 120 + 2 * 20 + 10, 1e-3f);
  auto& list = Get<ScrollRect>("Levels");
  EXPECT_FALSE(list.horizontal);
  EXPECT_FALSE(list.inertia);
  EXPECT_EQ(list.content.Get(), &Get<RectTransform>("Content"));
  EXPECT_FALSE(Get<Button>("Level 6").interactable);
  EXPECT_FALSE(ui_->PressButton("Level 6"));
  EXPECT_TRUE(ui_->PressButton("Level 7"));
}

TEST_F(SceneFileTest, UnknownAlignmentFailsTheLoadWithOneMessage) {
  try {
    engine_->scenes().LoadScene(1);
    FAIL() << "the scene loaded";
  } catch (const ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("BadAlignment.scene"), std::string::npos) << what;
    EXPECT_NE(what.find("alignment"), std::string::npos) << what;
    EXPECT_NE(what.find("Centre"), std::string::npos) << what;
  }
  EXPECT_EQ(world().Find("Label"), nullptr);
}

}  // namespace
}  // namespace engine::test
