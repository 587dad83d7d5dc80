/*
 * Feeds touches to MobileTouch on a 1000 x 600 screen and checks the values, positions and colours
 * of its two joysticks. Scripted touches pass through the input module and a frame, so they also
 * exercise the choice of screen half; direct calls of OnDragBegin, OnDrag and OnDragEnd work on
 * one joystick without that routing. A begin places the background, a drag sets knob and value,
 * and an end zeroes the value at once but leaves the glide home and the fade to later frames. The
 * sizes built in SetUp give the 44 px of travel that the drag cases rest on.
 */
#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/level/MobileTouch.h"

namespace {

using Player::JoystickData;
using Player::MobileTouch;

class MobileTouchTest : public gametest::GameTest {
 protected:
  // The holder stays inactive while MobileTouch is added and both joysticks are assigned, and is
  // switched on last, so the component comes alive with its rects in place and can measure them.
  // Screen and input module get the same size because touches and drawn rects are compared in the
  // same pixels.
  void SetUp() override {
    GameTest::SetUp();
    input = &engine->AddModule<engine::InputModule>();
    input->SetScreenSize(1000, 600);
    engine::Screen::Set(1000, 600);
    auto& canvas = engine->world().CreateObject("HUD");
    hud = &canvas.AddComponent<engine::Canvas>();
    auto& holder = engine->world().CreateObject("Touch");
    holder.SetActive(false);
    holder.transform().SetParent(&canvas.transform(), false);
    touch = &holder.AddComponent<MobileTouch>();
    touch->Left = Joystick(canvas, "Left", {200, 120}, {80, 60});
    touch->Right = Joystick(canvas, "Right", {120, 200}, {60, 80});
    holder.SetActive(true);
  }

  // Builds a background with its knob as a child, so the knob moves along when a touch places the
  // background. The half-transparent white and the opaque red are the authored colours that the
  // release tests expect back after a fade.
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
    // Just the two rects are handed over; the images and the measured sizes that the tests read
    // later are filled in by MobileTouch itself.
    JoystickData data;
    data.BgRect = bgRect;
    data.KnobRect = knobRect;
    return data;
  }

  // Appends the event to everything sent so far and hands the whole script over again, stamped
  // with the current unscaled time so that it is due in the frame run here. When the call returns,
  // the joysticks have already reacted, and a test can check them straight away.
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

  // Screen and input module must change together, or touches and layout would disagree about where
  // the middle is. The frame afterwards lets the canvas and the joystick sizes catch up.
  void Resize(int width, int height) {
    engine::Screen::Set(width, height);
    input->SetScreenSize(width, height);
    Frame(0.02f);
  }

  engine::InputModule* input = nullptr;
  engine::Canvas* hud = nullptr;
  MobileTouch* touch = nullptr;
  std::vector<engine::ScriptedEvent> script;
};

// A joystick is measured along the axis it steers: Left is 200 x 120 and counts its width, Right
// is 120 x 200 and counts its height, so both come to 200, and the knobs to 80.
TEST_F(MobileTouchTest, MeasuresBothJoysticksAndStartsHidden) {
  EXPECT_FLOAT_EQ(touch->Left.BgSize, 200);
  EXPECT_FLOAT_EQ(touch->Left.KnobSize, 80);
  EXPECT_FLOAT_EQ(touch->Right.BgSize, 200);
  EXPECT_FLOAT_EQ(touch->Right.KnobSize, 80);
  EXPECT_FALSE(touch->Left.BgRect->gameObject().activeSelf());
  EXPECT_FALSE(touch->Right.BgRect->gameObject().activeSelf());
  EXPECT_EQ(MobileTouch::Instance.Get(), touch);
}

// Sizes are kept in touch units (pixels): the drawn background, whatever the window's size.
TEST_F(MobileTouchTest, SizesFollowTheCanvasScaleWhenTheWindowIsResized) {
  auto& scaler = hud->gameObject().AddComponent<engine::CanvasScaler>();
  const struct {
    int width, height;
  } screens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {1280, 720}};
  // The list ends on the size it began with: sizes must come from the authored ones times the
  // current scale, not pile up from one resize to the next.
  for (const auto& screen : screens) {
    Resize(screen.width, screen.height);
    const float scale = scaler.ScaleFor({screen.width, screen.height});
    EXPECT_FLOAT_EQ(touch->Left.BgSize, 200 * scale) << screen.width;
    EXPECT_FLOAT_EQ(touch->Left.KnobSize, 80 * scale) << screen.width;
    EXPECT_FLOAT_EQ(touch->Right.BgSize, 200 * scale) << screen.width;
    EXPECT_FLOAT_EQ(touch->Right.KnobSize, 80 * scale) << screen.width;
  }
  // At 1920 x 1080 a drag reaches the end of the travel 44 px from the centre, as drawn.
  Resize(1920, 1080);
  // x = 500 lies left of the middle at 960, so this is Left's touch. 43 of 44 px gives about 0.98,
  // 44 of 44 gives 1.
  Touch(0, engine::TouchPhase::Began, 500, 300);
  Touch(0, engine::TouchPhase::Moved, 543, 300);
  EXPECT_LT(touch->Left.Value, 1);
  Touch(0, engine::TouchPhase::Moved, 544, 300);
  EXPECT_FLOAT_EQ(touch->Left.Value, 1);
}

// A tap on a button (the pause button, say) never shows or moves a joystick, nor does its end
// let go of the joystick another finger holds; a plain image or a switched-off button does
// not keep touches from the joysticks.
TEST_F(MobileTouchTest, TouchesThatBeginOnAControlLeaveTheJoysticksAlone) {
  engine->AddModule<engine::UiModule>();
  // Places a 100 x 100 control at a screen point; {900, 500} becomes the local position {400,
  // 200}. The Pause button therefore covers 850 to 950 across and 450 to 550 up.
  auto control = [&](const char* name, engine::Vec2 at, bool button, bool interactable) {
    auto& o = engine->world().CreateObject(name);
    o.transform().SetParent(&hud->transform(), false);
    o.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
    o.transform().SetLocalPosition({at.x - 500, at.y - 300, 0});  // the canvas centre is the origin
    o.AddComponent<engine::Image>();
    if (button) o.AddComponent<engine::Button>().interactable = interactable;
  };
  control("Pause", {900, 500}, true, true);
  control("Panel", {100, 500}, false, false);
  control("Off", {900, 100}, true, false);

  Touch(1, engine::TouchPhase::Began, 700, 300);  // another finger on the right joystick
  Touch(1, engine::TouchPhase::Moved, 700, 400);
  ASSERT_FLOAT_EQ(touch->Right.Value, 1);
  const engine::Vec2 held = touch->Right.BgRect->screenPosition();

  // The drag leaves the button at y = 420 and ends there, over the half that finger 1 is steering.
  // Where the touch began decides, so neither the move nor the end may reach Right.
  Touch(0, engine::TouchPhase::Began, 900, 500);
  Touch(0, engine::TouchPhase::Moved, 900, 420);
  Touch(0, engine::TouchPhase::Ended, 900, 420);
  EXPECT_FLOAT_EQ(touch->Right.Value, 1);
  EXPECT_EQ(touch->Right.BgRect->screenPosition(), held);

  // The data member is a reference, so the check reads the joystick as it is after the touch.
  // Finger 1 is still down in the second row: a new begin on the right half moves Right's
  // background all the same.
  const struct {
    const char* what;
    engine::Vec2 at;
    JoystickData& data;
  } through[] = {{"a plain image", {100, 500}, touch->Left}, {"a switched-off button", {900, 100}, touch->Right}};
  for (const auto& c : through) {
    Touch(2, engine::TouchPhase::Began, c.at.x, c.at.y);
    EXPECT_EQ(c.data.BgRect->screenPosition(), c.at) << c.what;
    Touch(2, engine::TouchPhase::Ended, c.at.x, c.at.y);
  }
}

TEST_F(MobileTouchTest, TheKnobTravelsWithinTheBackgroundLessThePadding) {
  JoystickData& left = touch->Left;
  touch->OnDragBegin(left, {500, 100});
  EXPECT_FLOAT_EQ(left.BgRect->screenPosition().x, 500);
  // Half of 200 - 80 is 60, and the padding leaves 44 of it. A touch 100 px out is held at 500 +
  // 44 = 544 with value 1; one 22 px out gives 22 / 44 = 0.5.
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

// A move or an end goes to the half under the finger at that moment, not to the half where the
// touch began. Left is therefore never told that its finger has gone.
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

  // Twenty frames of 0.05 s are a full second, longer than the glide, so a glide on unscaled time
  // would be finished by now.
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

// The release is one frame into its glide when the new touch comes. The 2 s that follow are longer
// than glide and fade together, so a tween left running would move the knob or hide the
// background.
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
  // Waits of 0 to 10 frames span the four of the glide, the four of the fade and a little beyond,
  // so the new touch also lands on the frames where one tween ends and the next takes over.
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

// The value starts at 0.25 rather than 0 so that an end which still got through would show up as a
// reset.
TEST_F(MobileTouchTest, WithoutTakeInputTouchesAreIgnored) {
  touch->Left.Value = 0.25f;
  touch->TakeInput = false;
  Touch(0, engine::TouchPhase::Began, 300, 200);
  Touch(0, engine::TouchPhase::Ended, 300, 200);
  EXPECT_FALSE(touch->Left.BgRect->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(touch->Left.Value, 0.25f);
}

}  // namespace
