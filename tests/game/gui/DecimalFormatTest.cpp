/*
 * Compares number and result texts with exact strings, calling the functions directly without an
 * engine or a window. Plain numbers drop trailing zeros, and the time in the result text is
 * rounded the same way. Differences against the best run follow another rule: two fixed decimals
 * and a sign in front.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "game/gui/DecimalFormat.h"
#include "game/ingame/GameWin.h"

namespace {

using GUI::FormatUpToTwoDecimals;
using GUI::Game::GameWin;

TEST(DecimalFormat, AtMostTwoDecimalsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  // Halves round away from zero by their decimal value: 2.675 is stored slightly below that number
  // and must still give 2.68. A negative value that rounds to nothing loses its minus, as -0.001
  // does.
  const Case cases[] = {
      {34.5, "34.5"},   {12.0, "12"},      {7.456, "7.46"},  {7.454, "7.45"},   {0, "0"},
      {0.004, "0"},     {0.005, "0.01"},   {99.999, "100"},  {9.995, "10"},     {1.10, "1.1"},
      {0.125, "0.13"},  {2.675, "2.68"},   {-3.25, "-3.25"}, {-0.001, "0"},     {123456.789, "123456.79"},
      {1e-9, "0"},      {86400.0, "86400"}, {5.0000001, "5"}, {1e16, "10000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatUpToTwoDecimals(c.value), c.text) << c.value;
}

TEST(DecimalFormat, ResultTextPadsPointsAndTimeToTwentyCharacters) {
  const std::string text = GameWin::ResultText(12, 34.5);
  // The unit counts towards the field: "34.5s" is 5 characters plus 15 spaces. The lines add up to
  // 15 + 29 + 27 = 71, line breaks included.
  EXPECT_EQ(text, "Level complete\nPoints: 12" + std::string(18, ' ') + "\nTime: 34.5s" + std::string(15, ' ') + "\n");
  EXPECT_EQ(text.size(), 71u);

  EXPECT_EQ(GameWin::ResultText(3, 12.0), "Level complete\nPoints: 3" + std::string(19, ' ') + "\nTime: 12s" +
                                              std::string(17, ' ') + "\n");
  EXPECT_NE(GameWin::ResultText(0, 7.456).find("Time: 7.46s "), std::string::npos);
  // Values longer than the field are not cut; like the rest, they keep 15 significant digits.
  EXPECT_NE(GameWin::ResultText(0, 1234567890123456789012.0).find("Time: 1234567890123460000000s\n"), std::string::npos);
}

// Ahead of the best with the minus sign (U+2212), behind it with a plus, to the hundredth.
TEST(DecimalFormat, TheDifferenceAgainstTheBestRunIsSignedToTheHundredth) {
  const std::string minus = "\xE2\x88\x92";
  struct Case {
    double seconds;
    std::string text;
  };
  // The sign is chosen after rounding, so -0.004 becomes +0.00 while -0.006 keeps its minus as
  // 0.01.
  const Case cases[] = {
      {-1.24, minus + "1.24 s"}, {0.8, "+0.80 s"},     {0, "+0.00 s"},          {-0.004, "+0.00 s"},
      {-0.006, minus + "0.01 s"}, {0.005, "+0.01 s"},  {125.456, "+125.46 s"}, {-60, minus + "60.00 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameWin::DifferenceText(c.seconds), c.text) << c.seconds;
}

TEST(DecimalFormat, TheBestLineNeedsAWonBestRun) {
  // This run comes first and the best second: 10 - 11.24 = -1.24. The literal is split because a
  // hex escape would otherwise take in the digit 1 that follows it.
  EXPECT_EQ(GameWin::BestLine(10, 11.24), "vs best: \xE2\x88\x92" "1.24 s\n");
  EXPECT_EQ(GameWin::BestLine(12.5, 11.7), "vs best: +0.80 s\n");
  EXPECT_EQ(GameWin::BestLine(12.5, std::nullopt), "");
  EXPECT_EQ(GameWin::BestLine(12.5, -1), "");  // a best that was never won has no time
  // NaN needs its own case, since it compares false with everything and would slip past a plain
  // test for negative values.
  EXPECT_EQ(GameWin::BestLine(12.5, std::numeric_limits<double>::quiet_NaN()), "");
}

}  // namespace
