/*
 * Checks how keys, the stick and values set from code turn into axis values from -1 to 1. A test
 * hands SDL events to the input module, runs a frame of known length and reads the result through
 * the static Input calls. The ramp carries over from frame to frame, so the order of events and
 * frames decides the numbers.
 */
#include <cmath>
#include <vector>

#include "InputTestSupport.h"
#include "engine/input/Input.h"

namespace engine::test {
namespace {

using AxisTestF = InputTest;

// One frame: the events handed in before it runs and the Horizontal value expected after it. Each
// row starts from the value the row before left, so rows can't be reordered alone.
struct Step {
  std::vector<SDL_Event> events;
  float horizontal;
};

TEST_F(AxisTestF, KeysRampUpAtThreeUnitsPerSecondFallBackAtOnceAndSnapThroughZeroOnReversal) {
  const SDL_Event rightDown = Key(SDL_SCANCODE_RIGHT, true), rightUp = Key(SDL_SCANCODE_RIGHT, false);
  // Right is an arrow key and left is a letter, so both key sets are shown to drive the same axis.
  const SDL_Event leftDown = Key(SDL_SCANCODE_A, true), leftUp = Key(SDL_SCANCODE_A, false);
  // Frames of 0.1 s: each ramps the value up by 0.3; a release is over within one.
  const std::vector<Step> steps = {
      {{rightDown}, 0.3f}, {{}, 0.6f}, {{}, 0.9f}, {{}, 1.0f}, {{}, 1.0f},
      {{rightUp}, 0.0f},   {{}, 0.0f},
      {{leftDown}, -0.3f}, {{}, -0.6f},
      {{rightDown}, 0.0f},  // both held: nothing pushes
      {{leftUp}, 0.3f},     {{}, 0.6f},
      {{rightUp, leftDown}, -0.3f},  // reversal: from 0.6 through 0, not down from 0.6
      {{leftUp}, 0.0f},     {{}, 0.0f},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (auto& e : steps[i].events) input_.HandleEvent(e);
    Frame();
    // The fourth frame would reach 0.9 + 0.3 = 1.2 and is held at 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), steps[i].horizontal, 1e-5f) << "frame " << i;
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  }
}

// A tap must not push on after the key is up: at any frame rate the axis is back at 0
// within 0.05 s of the release.
TEST_F(AxisTestF, AReleasedKeyIsBackAtZeroWithinAFiftiethOfASecondAtAnyFrameRate) {
  // The longest step, 1/20 s, equals the whole limit, so there the fall to 0 must finish in a
  // single frame.
  for (const float dt : {1.0f / 240, 1.0f / 60, 1.0f / 40, 1.0f / 20}) {
    input_.HandleEvent(Key(SDL_SCANCODE_D, true));
    for (float t = 0; t < 1; t += dt) Frame(dt);
    ASSERT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-5f) << dt;
    input_.HandleEvent(Key(SDL_SCANCODE_D, false));
    float released = 0;
    // The second condition makes at least one frame run after the release. The assertion inside
    // also ends the loop if the axis never gets to 0.
    while (Input::GetAxis("Horizontal") != 0 || released == 0) {
      Frame(dt);
      released += dt;
      ASSERT_LE(released, 0.05f + 1e-4f) << "frame step " << dt;
    }
  }
}

TEST_F(AxisTestF, RawAxisFollowsTheKeysAtOnce) {
  input_.HandleEvent(Key(SDL_SCANCODE_W, true));
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5f);
  input_.HandleEvent(Key(SDL_SCANCODE_W, false));
  input_.HandleEvent(Key(SDL_SCANCODE_DOWN, true));
  Frame();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(AxisTestF, RampUsesThisFramesTimeEvenWhenNotReadEveryFrame) {
  input_.HandleEvent(Key(SDL_SCANCODE_D, true));
  Frame(0.05f);
  Frame(0.1f);  // not read in between: the ramp still counts both frames
  // 0.05 s and 0.1 s at 3 units per second give 0.45; counting the last frame alone would give
  // 0.3.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.45f, 1e-5f);
}

TEST_F(AxisTestF, StickHasADeadZoneAndTheLargerOfStickAndKeysWins) {
  struct Case {
    Sint16 stickX;
    bool keyRight;
    float expected;
  };
  // The expected values fit a dead zone of 0.19 with the rest stretched to 0..1: (0.595 - 0.19) /
  // 0.81 = 0.5 and (0.25 - 0.19) / 0.81 = 0.074. Stick and keys are compared by size without sign,
  // so -0.5 beats 0.3.
  const Case cases[] = {
      {static_cast<Sint16>(0.15f * 32767), false, 0.0f},  // inside the dead zone
      {32767, false, 1.0f},
      {-32767, false, -1.0f},
      {static_cast<Sint16>(0.595f * 32767), false, 0.5f},  // rescaled past the dead zone
      {static_cast<Sint16>(-0.595f * 32767), true, -0.5f},  // keys ramped to 0.3: stick is larger
      {static_cast<Sint16>(0.25f * 32767), true, 0.3f},     // stick ≈ 0.074: keys are larger
  };
  for (const Case& c : cases) {
    // Drops the old engine before the next is built, so the two don't overlap and each case starts
    // with no key held and the ramp at 0.
    engine_ = nullptr;
    engine_ = std::make_unique<Engine>(EngineOptions{.assets = FERROLUNE_TEST_FIXTURES "/input/assets"});
    auto& input = engine_->AddModule<InputModule>();
    input.HandleEvent(Stick(SDL_CONTROLLER_AXIS_LEFTX, c.stickX));
    if (c.keyRight) input.HandleEvent(Key(SDL_SCANCODE_RIGHT, true));
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 2e-3f) << c.stickX;
  }
}

TEST_F(AxisTestF, StickUpIsPositiveVertical) {
  input_.HandleEvent(Stick(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // SDL: pushed away from the player
  Frame();
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);
  // The raw value leaves out the key ramp but still reads the stick.
  EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.0f, 1e-4f);
}

TEST_F(AxisTestF, VirtualAxisOverridesTheDevicesUntilCleared) {
  input_.HandleEvent(Key(SDL_SCANCODE_RIGHT, true));
  Frame();
  // No frame runs from here on: setting, limiting and clearing the value all show at once, and the
  // key's 0.3 is still there afterwards.
  Input::SetVirtualAxis("Horizontal", -0.25f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.25f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.25f);
  Input::SetVirtualAxis("Horizontal", 7.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  Input::ClearVirtualAxis("Horizontal");
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
}

TEST_F(AxisTestF, UnknownAxisIsAnError) {
  // The misspelt name is what the test needs: it must throw, not read as 0.
  EXPECT_THROW(Input::GetAxis("Horizonal"), std::invalid_argument);
  Input::SetVirtualAxis("Throttle", 0.5f);
  EXPECT_EQ(Input::GetAxis("Throttle"), 0.5f);
}

// No input module is added here, so the static calls must give neutral values and not throw.
TEST(InputWithoutModule, ReadsAsNoInput) {
  Engine engine(EngineOptions{.assets = FERROLUNE_TEST_FIXTURES "/input/assets"});
  engine.RunFrame(0.1f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::backKeyDown());
}

}  // namespace
}  // namespace engine::test
