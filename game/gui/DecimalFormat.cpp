/*
 * Formats a number by rounding its decimal digits as text, not by binary arithmetic. The value is
 * printed in scientific form, cut after the second decimal, rounded by carrying through the
 * characters, then split into whole part and fraction. The sign is left out until the end.
 */
#include "game/gui/DecimalFormat.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace GUI {

std::string FormatUpToTwoDecimals(double value) {
  constexpr int kDecimals = 2;
  constexpr int kSignificant = 15;
  if (!std::isfinite(value)) return fmt::format("{}", value);

  // "d.dddddddddddddde±x": the 15 significant digits and the exponent.
  const std::string sci = fmt::format("{:.{}e}", std::fabs(value), kSignificant - 1);
  const std::size_t e = sci.find('e');
  std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
  const int exponent = std::atoi(sci.c_str() + e + 1);

  // Keep the digits down to the second decimal, rounding on the next one.
  const int keep = exponent + 1 + kDecimals;
  std::string kept;
  // For 7.456 the exponent is 0, so keep is 3 and kept is "745"; the next digit, 6, makes it
  // "746". For 1e15 keep is 18, so three zeros are added.
  if (keep > 0) {
    if (static_cast<std::size_t>(keep) > digits.size()) digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    kept = digits.substr(0, static_cast<std::size_t>(keep));
  }
  const std::size_t next = static_cast<std::size_t>(keep < 0 ? 0 : keep);
  // At keep 0 the first digit decides: 0.005 gives "1", later padded to "001". A negative keep
  // means a value below 0.001, which must not round up.
  if (keep >= 0 && next < digits.size() && digits[next] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) kept[static_cast<std::size_t>(i)] = '0';
    // When all digits were 9 the carry needs a new place: 9.999 goes from "999" to "1000", giving
    // 10.
    if (i >= 0)
      ++kept[static_cast<std::size_t>(i)];
    else
      kept.insert(kept.begin(), '1');
  }
  if (kept.size() < kDecimals + 1) kept.insert(0, kDecimals + 1 - kept.size(), '0');

  std::string whole = kept.substr(0, kept.size() - kDecimals);
  std::string fraction = kept.substr(kept.size() - kDecimals);
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  // Keeps -0.001 from being written as "-0".
  const bool zero = whole == "0" && fraction.empty();
  std::string out = (value < 0 && !zero) ? "-" : "";
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace GUI
