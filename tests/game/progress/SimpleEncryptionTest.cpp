/*
 * Checks the text-to-file layers of a save on their own, without an engine: text becomes UTF-16,
 * is padded to blocks of 8 bytes, encrypted and written as Base64, and Decrypt undoes this in
 * reverse. Results are compared with a fixture pair and with the test decoder, and broken input is
 * built for each layer. The key comes from the environment if it is set there, so the tests
 * control that variable.
 */
#include "game/progress/SimpleEncryption.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "game/progress/SaveFormatError.h"
#include "tests/game/progress/SaveFileDecoder.h"
#include "tests/game/progress/SaveFixture.h"

namespace {

using System::SaveFormatError;
using System::SimpleEncryption;

// Clears the variable before each test, so a key set in the developer's shell cannot change the
// results, and after it, so no key leaks into later tests.
class SimpleEncryptionTest : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("FERROLUNE_SAVE_KEY"); }
  void TearDown() override { ::unsetenv("FERROLUNE_SAVE_KEY"); }
};

// The fixture pair was made with openssl and iconv, not with the game's code.
TEST_F(SimpleEncryptionTest, MatchesTheKnownFile) {
  const std::string text = savetest::ReadFile(savetest::FixturePath("known.json"));
  const std::string file = savetest::ReadFile(savetest::FixturePath("known.dat"));
  EXPECT_EQ(SimpleEncryption::Crypt(text), file);
  EXPECT_EQ(SimpleEncryption::Decrypt(file), text);
}

TEST_F(SimpleEncryptionTest, RoundTripsAnyText) {
  // The last text has characters of 2, 3 and 4 UTF-8 bytes; the 4-byte one becomes a surrogate
  // pair in UTF-16.
  for (const std::string text : {"", "a", "1234", "{\"Points\": 3}", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"}) {
    const std::string file = SimpleEncryption::Crypt(text);
    EXPECT_EQ(SimpleEncryption::Decrypt(file), text);
    // 2 bytes per UTF-16 unit, then 1 to 8 bytes of padding.
    EXPECT_EQ(file.size() % 4, 0u);
    EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
  }
  // Padding is added even when none is needed: no text gives 0 + 8 bytes, and four characters give
  // 8 + 8.
  EXPECT_EQ(savetest::DecodeSaveText(SimpleEncryption::Crypt("")).cipher.size(), 8u);
  EXPECT_EQ(savetest::DecodeSaveText(SimpleEncryption::Crypt("1234")).cipher.size(), 16u);
}

TEST_F(SimpleEncryptionTest, RejectsBrokenContentAtEachLayer) {
  // Each row passes the layers before the one it breaks. In the odd-count row the five padding
  // bytes agree but leave 3 bytes of text, and in the last row 0xD800 is followed by a brace
  // instead of a low surrogate. Empty content is refused because even an empty text encrypts to
  // one block.
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"not Base64", "this is not base64!"},
      {"Base64 with a character outside the alphabet", "AAAA-AAAAAAA"},
      {"Base64 missing its padding", "QUJD" "QQ"},
      {"empty", ""},
      {"cipher length not a multiple of 8", savetest::Base64(savetest::Bytes(12, 7))},
      {"padding byte 0", savetest::EncryptRaw(savetest::Bytes{'{', 0, '}', 0, 0, 0, 0, 0})},
      {"padding byte above 8", savetest::EncryptRaw(savetest::Bytes{'{', 0, '}', 0, 9, 9, 9, 9})},
      {"padding bytes that disagree", savetest::EncryptRaw(savetest::Bytes{'{', 0, '}', 0, 3, 4, 4, 4})},
      {"odd UTF-16 byte count", savetest::EncryptRaw(savetest::Bytes{'{', 0, '}', 5, 5, 5, 5, 5})},
      {"unpaired surrogate", savetest::EncryptRaw(savetest::Bytes{0x00, 0xD8, '}', 0, 4, 4, 4, 4})},
  };
  for (const auto& c : cases) EXPECT_THROW(SimpleEncryption::Decrypt(c.content), SaveFormatError) << c.what;
}

TEST_F(SimpleEncryptionTest, TheEnvironmentMayOverrideTheKey) {
  const std::string text = "{\"Points\": 3}";
  ::setenv("FERROLUNE_SAVE_KEY", "0123456789ABCDEF", 1);
  const std::string file = SimpleEncryption::Crypt(text);
  EXPECT_EQ(savetest::DecodeSaveText(file, savetest::KeyFromHex("0123456789ABCDEF")).recordText, text);
  EXPECT_THROW(savetest::DecodeSaveText(file), std::runtime_error);
  ::unsetenv("FERROLUNE_SAVE_KEY");
  EXPECT_NE(SimpleEncryption::Crypt(text), file);
}

TEST_F(SimpleEncryptionTest, ABrokenKeySettingIsAnErrorThatHidesTheValue) {
  // Too short, a digit that is not hexadecimal, and too long. The last has the right length and
  // digits and has to be refused all the same.
  for (const char* bad : {"0123", "0123456789ABCDEG", "0123456789ABCDEF00", "0101010101010101"}) {
    ::setenv("FERROLUNE_SAVE_KEY", bad, 1);
    // Catches by hand because EXPECT_THROW would not give access to the message, which must not
    // repeat the key.
    try {
      SimpleEncryption::Crypt("x");
      ADD_FAILURE() << "accepted a bad key";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).find(bad), std::string::npos);
    }
  }
}

}  // namespace
