// The platform module: the offscreen window, quit, resize, F11 and F12, event fan-out.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/PlatformModule.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

namespace {

// The fixed step matches the 0.02 s frames run below.
engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.assets = std::string(FERROLUNE_TEST_FIXTURES) + "/render/assets";
  o.fixedDeltaTime = 0.02f;
  return o;
}

// Sets only the headless flag and the size, unchecked, so that tests can also ask for sizes the
// window must refuse.
engine::WindowOptions Headless(int w, int h) {
  engine::WindowOptions o;
  o.headless = true;
  o.width = w;
  o.height = h;
  return o;
}

// Builds the event SDL would send for a key press. SDL marks the presses it generates while a key
// is held with repeat = 1, and the scancode is looked up from the key code so that both agree.
SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

TEST(PlatformModule, HeadlessWindowTakesTheScreenSizeAndHasGl) {
  engine::Engine e(Options());
  auto& platform = e.AddModule<engine::PlatformModule>(Headless(320, 200));
  EXPECT_TRUE(platform.window().headless());
  // A missing GL context is reported with the window's own error text, which tells a driver
  // problem on the test machine from a wrong size.
  EXPECT_TRUE(platform.window().HasGL()) << platform.window().glError();
  EXPECT_EQ(platform.window().DrawableSize(), glm::ivec2(320, 200));
  EXPECT_EQ(engine::Screen::width(), 320);
  EXPECT_EQ(engine::Screen::height(), 200);
  EXPECT_EQ(engine::Window::Current(), &platform.window());
  EXPECT_FALSE(platform.window().fullscreen());
  platform.window().ToggleFullscreen();
  EXPECT_FALSE(platform.window().fullscreen()) << "an offscreen window has no full screen";
}

// One case has a zero width, the other a negative height, so each dimension is checked on its own.
// The constructor throws, so no window is left to close.
TEST(PlatformModule, RejectsANonPositiveSize) {
  EXPECT_THROW(engine::Window(Headless(0, 720)), engine::WindowError);
  EXPECT_THROW(engine::Window(Headless(1280, -1)), engine::WindowError);
}

TEST(PlatformModule, AWindowedRunAfterAHeadlessOneDoesNotInheritTheOffscreenDriver) {
  // SDL_GetHint falls back to the environment variable of the same name, so with it set the null
  // check at the end could not hold.
  if (std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "SDL_VIDEODRIVER chooses the driver here";
  { engine::Window headless(Headless(64, 64)); }
  engine::WindowOptions windowed = Headless(64, 64);
  windowed.headless = false;
  // Both outcomes are accepted, because a test machine may have no display. What counts is the
  // state of the hint afterwards.
  try {
    engine::Window window(windowed);  // succeeds only where a display is reachable
  } catch (const engine::WindowError&) {
  }
  // A null hint means the headless window's choice of driver did not outlive it, and SDL is free
  // to pick one for the next window.
  EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), nullptr);
}

TEST(PlatformModule, QuitEventEndsTheGame) {
  engine::Engine e(Options());
  auto& platform = e.AddModule<engine::PlatformModule>(Headless(64, 64));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Handed straight to the module, without SDL's queue, so no frame has to run before the request
  // shows.
  platform.Dispatch(quit);
  EXPECT_TRUE(e.QuitRequested());
}

TEST(PlatformModule, F12AsksForOneScreenshotPerPress) {
  engine::Engine e(Options());
  auto& platform = e.AddModule<engine::PlatformModule>(Headless(64, 64));
  int requests = 0, resized = 0;
  platform.ScreenshotRequested += [&] { ++requests; };
  platform.Resized += [&] { ++resized; };
  platform.Dispatch(KeyDown(SDLK_F12));
  // Only the first press may count, or holding the key would ask for a screenshot with each
  // repeat.
  platform.Dispatch(KeyDown(SDLK_F12, true));  // held: key repeat
  EXPECT_EQ(requests, 1);
  // The headless window cannot go full screen, yet Resized is still raised. The count of exactly 1
  // also shows that the F12 presses did not raise it.
  platform.Dispatch(KeyDown(SDLK_F11));
  EXPECT_EQ(resized, 1) << "F11 toggles full screen and reports the new size";
}

TEST(PlatformModule, EveryEventReachesSubscribersInOrder) {
  engine::Engine e(Options());
  auto& platform = e.AddModule<engine::PlatformModule>(Headless(64, 64));
  std::vector<Uint32> seen;
  // The id is kept because it is the only handle Unsubscribe is given below.
  const auto id = platform.Subscribe([&](const SDL_Event& ev) { seen.push_back(ev.type); });
  platform.Dispatch(KeyDown(SDLK_a));
  SDL_Event up{};
  up.type = SDL_KEYUP;
  platform.Dispatch(up);
  // Events pushed into SDL's queue arrive during the next frame.
  SDL_Event pushed{};
  pushed.type = SDL_MOUSEBUTTONDOWN;
  SDL_PushEvent(&pushed);
  e.RunFrame(0.02f);
  platform.Unsubscribe(id);
  platform.Dispatch(up);
  // A lower bound, since SDL may queue events of its own during the frame. For the same reason the
  // mouse event is searched for and not expected at a fixed index, while the two dispatched before
  // the frame are.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], static_cast<Uint32>(SDL_KEYDOWN));
  EXPECT_EQ(seen[1], static_cast<Uint32>(SDL_KEYUP));
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_MOUSEBUTTONDOWN)), seen.end());
  // The key-up event was dispatched twice, the second time after Unsubscribe, so a count of 1
  // shows that the subscriber was really dropped.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<Uint32>(SDL_KEYUP)), 1);
}

TEST(PlatformModule, ClosingTheWindowTellsItsUsersFirst) {
  bool told = false;
  {
    engine::Window w(Headless(32, 32));
    // The flag lives outside the block because Closing is raised while the window is being
    // destroyed at the block's end.
    w.Closing += [&] { told = true; };
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(engine::Window::Current(), nullptr);
}

}  // namespace
