#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/MobileTouch.h"

namespace {

using Player::JoystickData;
using Player::MobileTouch;

class MobileTouchTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    input = &engine->AddModule<engine::InputModule>();
    input->SetScreenSize(1000, 600);
    engine::Screen::Set(1000, 600);
    auto& canvas = engine->world().CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    auto& holder = engine->world().CreateObject("Touch");
    holder.SetActive(false);
    holder.transform().SetParent(&canvas.transform(), false);
    touch = &holder.AddComponent<MobileTouch>();
    touch->Left = Joystick(canvas, "Left", {200, 120}, {80, 60});
    touch->Right = Joystick(canvas, "Right", {120, 200}, {60, 80});
    holder.SetActive(true);
  }

  JoystickData Joystick(engine::GameObject& canvas, const std::string& name, engine::Vec2 bg, engine::Vec2 knob) {
    auto& bgObject = engine->world().CreateObject(name + "Bg");
    bgObject.transform().SetParent(&canvas.transform(), false);
    auto& bgRect = bgObject.AddComponent<engine::RectTransform>();
    bgRect.sizeDelta = bg;
    bgObject.AddComponent<engine::Image>().color = engine::Color{1, 1, 1, 0.5f};
    auto& knobObject = engine->world().CreateObject(name + "Knob");
    knobObject.transform().SetParent(&bgObject.transform(), false);
    auto& knobRect = knobObject.AddComponent<engine::RectTransform>();
    knobRect.sizeDelta = knob;
    knobObject.AddComponent<engine::Image>().color = engine::Color{1, 0, 0, 1};
    JoystickData data;
    data.BgRect = bgRect;
    data.KnobRect = knobRect;
    return data;
  }

  void Touch(int id, engine::TouchPhase phase, float x, float y) {
    engine::ScriptedEvent e;
    e.at = engine::Time::unscaledTime();
    e.kind = engine::ScriptedEvent::Kind::Touch;
    e.touchId = id;
    e.phase = phase;
    e.position = {x, y};
    script.push_back(e);
    input->SetScript(engine::ScriptedInput(script));
    Frame(0.02f);
  }

  engine::InputModule* input = nullptr;
  MobileTouch* touch = nullptr;
  std::vector<engine::ScriptedEvent> script;
};

TEST_F(MobileTouchTest, MeasuresBothJoysticksAndStartsHidden) {
  EXPECT_FLOAT_EQ(touch->Left.BgSize, 200);
  EXPECT_FLOAT_EQ(touch->Left.KnobSize, 80);
  EXPECT_FLOAT_EQ(touch->Right.BgSize, 200);
  EXPECT_FLOAT_EQ(touch->Right.KnobSize, 80);
  EXPECT_FALSE(touch->Left.BgRect->gameObject().activeSelf());
  EXPECT_FALSE(touch->Right.BgRect->gameObject().activeSelf());
  EXPECT_EQ(MobileTouch::Instance.Get(), touch);
}

TEST_F(MobileTouchTest, TheKnobTravelsWithinTheBackgroundLessThePadding) {
  JoystickData& left = touch->Left;
  touch->OnDragBegin(left, {500, 100});
  EXPECT_FLOAT_EQ(left.BgRect->screenPosition().x, 500);
  const struct {
    float touchX, knobX, value;
  } cases[] = {{600, 544, 1}, {500, 500, 0}, {400, 456, -1}, {522, 522, 0.5f}};
  for (const auto& c : cases) {
    touch->OnDrag(left, {c.touchX, 300}, true);
    EXPECT_FLOAT_EQ(left.KnobRect->screenPosition().x, c.knobX) << c.touchX;
    EXPECT_FLOAT_EQ(left.KnobRect->screenPosition().y, 100) << "stays on the height where the touch began";
    EXPECT_NEAR(left.Value, c.value, 1e-5f) << c.touchX;
  }
}

TEST_F(MobileTouchTest, TouchesDriveTheJoystickOfTheirHalf) {
  Touch(0, engine::TouchPhase::Began, 300, 200);
  EXPECT_TRUE(touch->Left.BgRect->gameObject().activeSelf());
  EXPECT_FALSE(touch->Right.BgRect->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(touch->Left.Value, 0) << "a begin moves the background, not the value";

  Touch(0, engine::TouchPhase::Moved, 400, 200);
  EXPECT_FLOAT_EQ(touch->Left.Value, 1);

  Touch(1, engine::TouchPhase::Began, 800, 300);
  Touch(1, engine::TouchPhase::Moved, 800, 250);
  EXPECT_FLOAT_EQ(touch->Right.Value, -1);
  EXPECT_FLOAT_EQ(touch->Left.Value, 1);

  Touch(0, engine::TouchPhase::Ended, 400, 200);
  EXPECT_FLOAT_EQ(touch->Left.Value, 0);
  EXPECT_FLOAT_EQ(touch->Right.Value, -1);
}

TEST_F(MobileTouchTest, AFingerCrossingTheMiddleDragsTheOtherJoystick) {
  Touch(0, engine::TouchPhase::Began, 300, 200);
  Touch(0, engine::TouchPhase::Moved, 400, 200);
  ASSERT_FLOAT_EQ(touch->Left.Value, 1);
  // Now on the right half: a drag of Right without a begin, against its hidden background at
  // the middle of the screen, so the knob's travel in y is 250 … 350.
  Touch(0, engine::TouchPhase::Moved, 700, 150);
  EXPECT_FALSE(touch->Right.BgRect->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(touch->Right.Value, -1);
  EXPECT_FLOAT_EQ(touch->Left.Value, 1) << "Left keeps its value";
  Touch(0, engine::TouchPhase::Ended, 700, 150);
  EXPECT_FLOAT_EQ(touch->Right.Value, 0);
  EXPECT_FLOAT_EQ(touch->Left.Value, 1) << "until a touch ends on the left half";
}

TEST_F(MobileTouchTest, ReleaseGlidesHomeThenFadesOutOnScaledTime) {
  JoystickData& left = touch->Left;
  touch->OnDragBegin(left, {300, 200});
  touch->OnDrag(left, {400, 200}, true);
  touch->OnDragEnd(left);
  EXPECT_FLOAT_EQ(left.Value, 0);

  engine::Time::SetTimeScale(0);
  const float held = left.KnobRect->screenPosition().x;
  for (int i = 0; i < 20; ++i) Frame(0.05f);
  EXPECT_FLOAT_EQ(left.KnobRect->screenPosition().x, held) << "the glide stands still while paused";

  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 12; ++i) Frame(0.05f);  // 0.5 s, and a frame for rounding
  EXPECT_FLOAT_EQ(left.KnobRect->screenPosition().x, 300);
  EXPECT_TRUE(left.BgRect->gameObject().activeSelf());
  for (int i = 0; i < 16; ++i) Frame(0.05f);  // 0.7 s
  EXPECT_FALSE(left.BgRect->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(left.BgImg->color.a, 0);

  // A new touch shows the authored colours again.
  touch->OnDragBegin(left, {200, 100});
  EXPECT_FLOAT_EQ(left.BgImg->color.a, 0.5f);
  EXPECT_EQ(left.KnobImg->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(MobileTouchTest, ANewTouchStopsTheRelease) {
  JoystickData& left = touch->Left;
  touch->OnDragBegin(left, {300, 200});
  touch->OnDrag(left, {400, 200}, true);
  touch->OnDragEnd(left);
  Frame(0.05f);
  touch->OnDragBegin(left, {300, 200});
  const float knob = left.KnobRect->screenPosition().x;
  for (int i = 0; i < 40; ++i) Frame(0.05f);
  EXPECT_FLOAT_EQ(left.KnobRect->screenPosition().x, knob);
  EXPECT_TRUE(left.BgRect->gameObject().activeSelf());
}

TEST_F(MobileTouchTest, ATouchInTheLastFrameOfTheReleaseKeepsItsJoystick) {
  // Exact steps of 0.25: the glide and then the fade each reach their end after four frames.
  // Whichever frame the new touch lands in, the stopped tweens must not finish their work.
  touch->ReleaseTime = 0.5f;
  touch->FadeTime = 0.5f;
  JoystickData& left = touch->Left;
  for (int wait = 0; wait <= 10; ++wait) {
    touch->OnDragBegin(left, {300, 200});
    touch->OnDrag(left, {400, 200}, true);
    Frame(0.125f);
    touch->OnDragEnd(left);
    for (int i = 0; i < wait; ++i) Frame(0.125f);
    touch->OnDragBegin(left, {300, 200});
    for (int i = 0; i < 12; ++i) Frame(0.125f);
    EXPECT_TRUE(left.BgRect->gameObject().activeSelf()) << "touch after " << wait << " frames";
    EXPECT_FLOAT_EQ(left.BgImg->color.a, 0.5f) << "touch after " << wait << " frames";
    EXPECT_EQ(left.KnobImg->color, (engine::Color{1, 0, 0, 1})) << "touch after " << wait << " frames";
  }
}

TEST_F(MobileTouchTest, WithoutTakeInputTouchesAreIgnored) {
  touch->Left.Value = 0.25f;
  touch->TakeInput = false;
  Touch(0, engine::TouchPhase::Began, 300, 200);
  Touch(0, engine::TouchPhase::Ended, 300, 200);
  EXPECT_FALSE(touch->Left.BgRect->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(touch->Left.Value, 0.25f);
}

}  // namespace
