// The texts the menu writes: level statistics, the settings' labels and the info error.

#include <gtest/gtest.h>

#include <string>

#include "game/menu/GUISettings.h"
#include "game/menu/MenuInfo.h"
#include "game/menu/MenuLevelSelect.h"

using GUI::Menu::GUISettings;
using GUI::Menu::MenuLevelSelect;

namespace {

// The two rows: "Points" padded to 8, the points padded to 6, then "Time" and the time.
std::string Rows(const std::string& points, const std::string& time) {
  // Text already as long as the column is left uncut, so "999s +" exactly fills its six
  // characters.
  auto pad = [](std::string s, std::size_t n) { return s.size() < n ? s + std::string(n - s.size(), ' ') : s; };
  return pad("Points", 8) + pad(points, 6) + "\n" + pad("Time", 8) + pad(time, 6);
}

}  // namespace

// Points are capped above 999. The time's cap tests the unrounded value: 999.999 is still below
// 1000 and is rounded to "1000s", while 1000 itself becomes "999s +".
TEST(MenuLevelSelectText, StatisticsRowsCapTheirValues) {
  const struct {
    int points;
    double time;
    std::string pointsText, timeText;
  } cases[] = {
      {120, 45.5, "120", "45.5s"}, {0, 0, "0", "0s"},          {999, 12, "999", "12s"},
      {1000, 12.5, "999+", "12.5s"}, {5, 999.999, "5", "1000s"}, {5, 1000, "5", "999s +"},
      {7, 3.14159, "7", "3.14s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MenuLevelSelect::StatisticsText(c.points, c.time), Rows(c.pointsText, c.timeText))
        << c.points << " points, " << c.time << " s";
}

// Truncation makes 0.555 read 55%, and 0.005 falls to zero and reads "Off". The 0.01f case is
// delicate: the float lies just below 0.01, so multiplying by 100 in double precision and
// truncating would give 0 instead of 1.
TEST(GUISettingsText, LevelsAreTruncatedPercentagesOrOff) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "Off"}, {0.005f, "Off"}, {0.01f, "1%"}, {0.555f, "55%"}, {0.999f, "99%"}, {1.0f, "100%"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(GUISettings::LevelText(value), text) << value;
}

// The scale is truncated like the levels, but always shown as a percentage within its label.
TEST(GUISettingsText, RenderScaleAndSwitchTexts) {
  EXPECT_EQ(GUISettings::RenderScaleText(0.1f), "Render Scale (10%)");
  EXPECT_EQ(GUISettings::RenderScaleText(0.555f), "Render Scale (55%)");
  EXPECT_EQ(GUISettings::RenderScaleText(1.0f), "Render Scale (100%)");
  EXPECT_EQ(GUISettings::GetBool(1), "Enabled");
  EXPECT_EQ(GUISettings::GetBool(0), "Disabled");
}

// The reason goes on its own line after the path.
TEST(MenuInfoText, AnUnreadableFileShowsItsPathAndTheReason) {
  EXPECT_EQ(GUI::Menu::MenuInfo::ErrorText("/game/StreamingAssets/README", "No such file or directory"),
            "/game/StreamingAssets/README could not be read. Error:\nNo such file or directory");
}
