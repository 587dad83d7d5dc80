/*
 * Feeds made-up SDL events to the input module and checks what the static Input queries then
 * report. Events go in through HandleEvent, and Frame makes their result visible, so a test queues
 * its events, runs a frame and only then asks. Mouse events carry window pixels and finger events
 * carry fractions of the window, while positions come out in pixels from the lower left.
 */
#include <vector>

#include "InputTestSupport.h"
#include "engine/input/Input.h"

namespace engine::test {
namespace {

using TouchTest = InputTest;

TEST_F(TouchTest, MouseActsAsTouchZeroWithPositionsFromTheLowerLeft) {
  input_.HandleEvent(MouseButton(100, 50, true));  // window y grows downwards; the screen is 600 high
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // 600 - 50 = 550, and x is kept.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 550));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 550));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  input_.HandleEvent(MouseMotion(110, 40));
  // Both motions fall into one frame and add up: x goes from 100 to 120, y from 550 to 570.
  input_.HandleEvent(MouseMotion(120, 30));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, 20));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

  input_.HandleEvent(MouseButton(120, 30, false));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The ended touch was shown for one frame; this one drops it, and index 0 is out of range.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(TouchTest, OtherMouseButtonsAndHoverMakeNoTouch) {
  input_.HandleEvent(MouseMotion(10, 10));
  input_.HandleEvent(MouseButton(10, 10, true, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 590));
}

TEST_F(TouchTest, TapWithinOneFrameShowsBeganThenEnded) {
  input_.HandleEvent(MouseButton(5, 5, true));
  // The release arrives before a frame has shown the press, so Ended has to wait for the next
  // frame or Began would be lost.
  input_.HandleEvent(MouseButton(5, 5, false));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, FingersTakeTheLowestFreeIdsInScreenPixels) {
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // 0.25 of a width of 800 is 200; 0.25 down from the top of 600 leaves 450.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(200, 450));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

  input_.HandleEvent(Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f));
  input_.HandleEvent(Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.25f));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(0, 150));

  Frame();
  // The frame before dropped the ended finger, so finger 1002 is now at index 0. The new finger
  // comes after it at index 1, though its id is 0: an index is not a fingerId.
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id is taken again
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(TouchTest, LosingFocusCancelsTouches) {
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Frame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input_.HandleEvent(focus);
  // No finger-up event was sent; the focus loss alone ends the touch, which stays visible for one
  // frame.
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine::test
