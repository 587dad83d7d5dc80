#pragma once
// Numbers written with at most two decimals, trailing zeros and a trailing point dropped
// (34.5 → "34.5", 12.0 → "12", 7.456 → "7.46"). The value is first taken to 15 significant
// digits, then rounded half away from zero.

#include <string>

namespace GUI {

std::string FormatUpToTwoDecimals(double value);

}  // namespace GUI
