// Window records as scene files leave them: slide settings the author does not give keep
// their defaults.

#include <gtest/gtest.h>

#include "InGameFixture.h"

namespace ingametest {
namespace {

using Math::EaseType;

TEST_F(InGameTest, SlideSettingsLeftOutByTheAuthorKeepTheirDefaults) {
  StartLevel(1);
  struct Case {
    const char* window;
    const GUI::GUIBase* record;
    float duration;
  };
  // The GUI prefab authors no slide settings; the test menu's cover gives only its duration.
  const Case cases[] = {
      {"Main", &gui->Main, 1.5f},   {"Pause", &gui->Pause, 1.5f}, {"Exit", &gui->Exit, 1.5f},
      {"Win", &gui->Win, 1.5f},     {"Lose", &gui->Lose, 1.5f},   {"Loading", &loading->Loading, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    EXPECT_EQ(c.record->Animation.Easing, EaseType::ExponentialOut);
    EXPECT_EQ(static_cast<int>(c.record->Animation.Easing), 17);
    EXPECT_FLOAT_EQ(c.record->Animation.Duration, c.duration);
    // At rest on screen.
    EXPECT_EQ(c.record->Base->transform().localPosition(), engine::Vec3(0));
  }
}

}  // namespace
}  // namespace ingametest
