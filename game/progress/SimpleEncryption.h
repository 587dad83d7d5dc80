#pragma once
// The outer layers of the save file: UTF-16 LE bytes of the text, DES-CBC with PKCS#7 padding,
// Base64. Key and IV are the same 8 bytes: the build setting FERROLUNE_SAVE_KEY, which the
// environment variable of the same name may override.

#include <array>
#include <cstdint>
#include <string>

namespace System {

class SimpleEncryption {
 public:
  SimpleEncryption() = delete;

  // Text to file content.
  static std::string Crypt(const std::string& text);
  // File content to text. Throws SaveFormatError for invalid Base64, a cipher length that is
  // not a multiple of 8, wrong padding or bytes that are not UTF-16.
  static std::string Decrypt(const std::string& text);

  // The 8 key bytes, which are also the IV. Throws std::invalid_argument when the environment
  // variable is set but is not 16 hex digits or names a weak DES key; the value is never shown.
  static std::array<std::uint8_t, 8> Key();
};

}  // namespace System
