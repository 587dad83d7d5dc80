// The slider's value: clamped to the range, rounded in whole-number mode, and announced only
// when it changes.

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/Slider.h"
#include "UiFixture.h"

namespace engine::test {
namespace {

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& go = MakeRect("Slider", canvas.transform(), {1000, 40});
    slider_ = &go.AddComponent<Slider>();
    slider_->onValueChanged.AddListener([this](float v) { heard_.push_back(v); });
  }
  Slider* slider_ = nullptr;
  std::vector<float> heard_;
};

TEST_F(SliderTest, ValueIsClampedAndRoundedAndNotifiedOnlyOnChange) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float expected;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f},
      {0, 1, false, 7, 1},
      {0, 1, false, -3, 0},
      {-5, 5, true, 2.4f, 2},
      {-5, 5, true, 2.5f, 3},
      {-5, 5, true, -2.6f, -3},
      {-5, 5, true, 99, 5},
      {1, 10, true, 0.2f, 1},
      {0.5f, 0.75f, true, 0.6f, 0.75f},  // no whole number in range: stays inside it
  };
  for (const Case& c : cases) {
    slider_->SetWholeNumbers(false);
    slider_->SetMinValue(-100);
    slider_->SetMaxValue(100);
    slider_->SetValueWithoutNotify(-77.5f);  // somewhere else first
    slider_->SetMinValue(c.min);
    slider_->SetMaxValue(c.max);
    slider_->SetWholeNumbers(c.whole);
    heard_.clear();
    slider_->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider_->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    const float before = slider_->value();
    slider_->SetValue(c.set);  // the same value again: silent
    EXPECT_FLOAT_EQ(slider_->value(), before);
    EXPECT_LE(heard_.size(), 1u);
    if (!heard_.empty()) {
      EXPECT_FLOAT_EQ(heard_.back(), c.expected);
    }
  }
}

TEST_F(SliderTest, EventsFollowRealChangesOnly) {
  slider_->SetMaxValue(10);
  slider_->SetWholeNumbers(true);
  heard_.clear();
  slider_->SetValue(3.2f);
  slider_->SetValue(2.8f);  // rounds to the same 3
  slider_->SetValue(3);
  slider_->SetValue(std::numeric_limits<float>::quiet_NaN());  // ignored
  EXPECT_EQ(heard_, std::vector<float>{3});

  slider_->SetValueWithoutNotify(8);
  EXPECT_FLOAT_EQ(slider_->value(), 8);
  EXPECT_EQ(heard_.size(), 1u);

  // Narrowing the range moves the value, and that is a change.
  slider_->SetMaxValue(5);
  EXPECT_FLOAT_EQ(slider_->value(), 5);
  EXPECT_EQ(heard_, (std::vector<float>{3, 5}));
  slider_->SetMaxValue(20);  // widening leaves it where it is
  EXPECT_EQ(heard_.size(), 2u);

  slider_->SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider_->value(), 10);
  EXPECT_FLOAT_EQ(slider_->normalizedValue(), 0.5f);
}

TEST_F(SliderTest, FillAndHandleShowTheValue) {
  GameObject& fill = MakeRect("Fill", slider_->transform(), {0, 0});
  GameObject& handle = MakeRect("Handle", slider_->transform(), {20, 20});
  slider_->fillRect = fill.GetComponent<RectTransform>();
  slider_->handleRect = handle.GetComponent<RectTransform>();
  slider_->SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, 0.25f);
  // The fill is 1000 units wide at most; the canvas is 1:1 on this screen.
  EXPECT_NEAR(fill.GetComponent<RectTransform>()->GetWorldRect().width, 250, 1e-3f);

  slider_->direction = Slider::Direction::RightToLeft;
  slider_->SetValue(0.75f);
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, 0.25f);
}

}  // namespace
}  // namespace engine::test
