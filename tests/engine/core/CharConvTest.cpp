// Number conversion as the save and the command line use it: the standard library's where it
// has them, the fallback otherwise (the browser build's), and both take and refuse the same texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/CharConv.h"

namespace {

// Each table read starts with this in its output, so a row whose `value` is kUntouched checks that
// a refused text wrote nothing. No row parses to 42, and the number is exact in float and double
// alike.
constexpr double kUntouched = 42.0;

struct ReadCase {
  const char* text;
  std::errc ec;
  std::size_t used;  // characters read, also on a range error
  double value;      // kUntouched: left as it was
};

const ReadCase kReads[] = {
    {"1.5", std::errc(), 3, 1.5},
    {"-2.25e1", std::errc(), 7, -22.5},
    {".5", std::errc(), 2, 0.5},
    {"2.5xyz", std::errc(), 3, 2.5},
    {"1e", std::errc(), 1, 1.0},
    {"0x1p3", std::errc(), 1, 0.0},  // no hex: the 0 before the x
    {"+1", std::errc::invalid_argument, 0, kUntouched},
    {" 1", std::errc::invalid_argument, 0, kUntouched},
    {"", std::errc::invalid_argument, 0, kUntouched},
    {"-", std::errc::invalid_argument, 0, kUntouched},
    {"abc", std::errc::invalid_argument, 0, kUntouched},
    {"1e999", std::errc::result_out_of_range, 5, kUntouched},
};

// F has to be named by the caller because the arguments alone do not give it; Read is deduced from
// the lambda.
template <class F, class Read>
void ExpectReads(Read read, const char* what) {
  for (const ReadCase& c : kReads) {
    SCOPED_TRACE(std::string(what) + " \"" + c.text + "\"");
    F value = static_cast<F>(kUntouched);
    const char* end = c.text + std::strlen(c.text);
    const std::from_chars_result r = read(c.text, end, value);
    EXPECT_EQ(r.ec, c.ec);
    // For 1e999 all five characters count as read although the result does not fit; for 1e the
    // count stops at 1, as the exponent has no digits.
    EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used);
    EXPECT_EQ(value, static_cast<F>(c.value));
  }
  // Infinity and NaN are read apart from the table: NaN equals nothing, itself included, so the
  // EXPECT_EQ on the value would fail for it.
  F inf = 0, nan = 0;
  const char* infText = "inf";
  const char* nanText = "nan";
  EXPECT_EQ(read(infText, infText + 3, inf).ec, std::errc());
  EXPECT_TRUE(std::isinf(inf));
  EXPECT_EQ(read(nanText, nanText + 3, nan).ec, std::errc());
  EXPECT_TRUE(std::isnan(nan));
}

TEST(CharConvTest, ReadsAndRefusesTheTextsFromCharsDoes) {
  ExpectReads<float>([](const char* a, const char* b, float& v) { return engine::FromChars(a, b, v); }, "float");
  ExpectReads<double>([](const char* a, const char* b, double& v) { return engine::FromChars(a, b, v); }, "double");
  // The fallback itself, also where the standard library would be used.
  ExpectReads<float>([](const char* a, const char* b, float& v) { return engine::detail::FloatFromChars(a, b, v); },
                     "fallback float");
  ExpectReads<double>([](const char* a, const char* b, double& v) { return engine::detail::FloatFromChars(a, b, v); },
                      "fallback double");
}

TEST(CharConvTest, WritesTheShortestTextThatReadsBack) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {1.0f, "1"}, {0.3f, "0.3"}, {123456.0f, "123456"}, {-2.5f, "-2.5"},
               {1e-5f, "1e-05"}, {3.4028235e38f, "3.4028235e+38"}};
  for (const auto& c : cases) {
    char buffer[32];
    const std::to_chars_result r = engine::ShortestToChars(buffer, buffer + sizeof buffer, c.value);
    ASSERT_EQ(r.ec, std::errc());
    // The text is cut at r.ptr, so nothing here relies on a terminating zero in the buffer.
    EXPECT_EQ(std::string(buffer, r.ptr), c.text);
  }
  // 16777217 is 2^24 + 1, which a float cannot hold: the literal is already 16777216, and that is
  // what must come back. 1.17549435e-38 is the smallest normal float.
  for (float v : {0.7f, 1.0f / 3.0f, 16777217.0f, 1.17549435e-38f, 6.02214e23f, -9.87654e-7f}) {
    char buffer[32];
    const std::to_chars_result r = engine::ShortestToChars(buffer, buffer + sizeof buffer, v);
    ASSERT_EQ(r.ec, std::errc());
    EXPECT_EQ(std::strtof(std::string(buffer, r.ptr).c_str(), nullptr), v) << std::string(buffer, r.ptr);
  }
  // 0.125 needs five characters and only three are there, so the call must report the failure
  // rather than pass off a shortened text as the number.
  char tiny[3];
  EXPECT_EQ(engine::ShortestToChars(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
