/*
 * Checks pressed, released and held states of keys and gamepad buttons frame by frame. Events are
 * handed to the input module, and the following frame turns them into states that the static Input
 * functions report. A down or up edge is visible for exactly one frame, while the held state lasts
 * until the release or until the window loses focus.
 */
#include "InputTestSupport.h"
#include "engine/input/Input.h"

namespace engine::test {
namespace {

using KeysTest = InputTest;

TEST_F(KeysTest, KeyEdgesLastOneFrameAndRepeatsAreIgnored) {
  input_.HandleEvent(Key(SDL_SCANCODE_SPACE, true));
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  // The second down event carries the repeat flag: the key stays held, but no new down edge may
  // appear.
  input_.HandleEvent(Key(SDL_SCANCODE_SPACE, true, /*repeat=*/true));
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  input_.HandleEvent(Key(SDL_SCANCODE_SPACE, false));
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// A tap shorter than a frame must not get lost: both edges show, although the key already counts
// as up.
TEST_F(KeysTest, PressAndReleaseInOneFrameStillShowsBothEdges) {
  input_.HandleEvent(Key(SDL_SCANCODE_F11, true));
  input_.HandleEvent(Key(SDL_SCANCODE_F11, false));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F11));
  EXPECT_FALSE(Input::GetKey(KeyCode::F11));
}

// Escape, the gamepad's B button and the device's back key all feed one back signal, which must
// fire on the press alone and not while held or on release.
TEST_F(KeysTest, BackKeyFiresOncePerPress) {
  struct Case {
    const char* what;
    SDL_Event down, repeat, up;
  };
  const Case cases[] = {
      {"Escape", Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, true, true), Key(SDL_SCANCODE_ESCAPE, false)},
      {"gamepad B", PadButton(SDL_CONTROLLER_BUTTON_B, true), PadButton(SDL_CONTROLLER_BUTTON_B, true),
       PadButton(SDL_CONTROLLER_BUTTON_B, false)},
      {"device back", Key(SDL_SCANCODE_AC_BACK, true), Key(SDL_SCANCODE_AC_BACK, true, true),
       Key(SDL_SCANCODE_AC_BACK, false)},
  };
  for (const Case& c : cases) {
    int fired = 0;
    input_.HandleEvent(c.down);
    Frame();
    // The bool adds 0 or 1, so after the four frames the sum is the number of times the signal
    // fired.
    fired += Input::backKeyDown();
    input_.HandleEvent(c.repeat);  // held: auto-repeat or a repeated button report
    Frame();
    fired += Input::backKeyDown();
    Frame();
    fired += Input::backKeyDown();
    input_.HandleEvent(c.up);
    Frame();
    fired += Input::backKeyDown();
    EXPECT_EQ(fired, 1) << c.what;

    // A second press fires again.
    input_.HandleEvent(c.down);
    input_.HandleEvent(c.up);
    Frame();
    EXPECT_TRUE(Input::backKeyDown()) << c.what;
    Frame();
    EXPECT_FALSE(Input::backKeyDown()) << c.what;
  }
}

TEST_F(KeysTest, GamepadButtonsHaveEdges) {
  input_.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  Frame();
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
  EXPECT_FALSE(Input::backKeyDown());
  input_.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, false));
  Frame();
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
}

// No key-up event arrives for a key let go while another window has the focus. The module
// therefore releases held keys itself, with a proper up edge, or the axis would stay deflected.
TEST_F(KeysTest, LosingFocusReleasesHeldKeys) {
  input_.HandleEvent(Key(SDL_SCANCODE_UP, true));
  Frame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input_.HandleEvent(focus);
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::UpArrow));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

// Each code from 1 up to Count needs a name of its own: if two shared one, the lookup would return
// the wrong code for one of them. Lookup is case-sensitive, and an unknown name gives None.
TEST(KeyCodeNames, RoundTrip) {
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    const auto k = static_cast<KeyCode>(i);
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k);
  }
  EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::None);
  EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
}

}  // namespace
}  // namespace engine::test
