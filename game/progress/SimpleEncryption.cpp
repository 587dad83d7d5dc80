/*
 * Turns record text into the content of the save file and back. Crypt encodes the text as UTF-16
 * LE, pads it, encrypts it and writes Base64; Decrypt undoes these steps in reverse order. Both
 * ask Key() at each call, so no state is kept between calls. Bad content ends in SaveFormatError
 * and a bad key setting in std::invalid_argument, which lets a caller tell a damaged file from a
 * wrong setup.
 */
#include "game/progress/SimpleEncryption.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "game/progress/SaveFormatError.h"
#include "game/progress/Utf16.h"

namespace System {

namespace {

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool IsKeyText(std::string_view text) {
  if (text.size() != 16) return false;
  for (char c : text)
    if (HexValue(c) < 0) return false;
  return true;
}

static_assert(IsKeyText(FERROLUNE_SAVE_KEY), "FERROLUNE_SAVE_KEY must be 16 hex digits");

// Expects text that passed IsKeyText, since a -1 from HexValue would go into a byte unnoticed. The
// high digit comes first: "1F" gives 1 * 16 + 15 = 31.
std::array<std::uint8_t, 8> ParseKey(std::string_view text) {
  std::array<std::uint8_t, 8> key{};
  for (std::size_t i = 0; i < key.size(); ++i)
    key[i] = static_cast<std::uint8_t>(HexValue(text[2 * i]) * 16 + HexValue(text[2 * i + 1]));
  return key;
}

// A fresh DES transform for one call.
des_ctx Transform(const std::array<std::uint8_t, 8>& key) {
  des_ctx ctx;
  if (!des_set_key(&ctx, key.data())) throw std::invalid_argument("FERROLUNE_SAVE_KEY is a weak DES key");
  return ctx;
}

std::string ToBase64(const std::vector<std::uint8_t>& bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), bytes.data());
  return out;
}

std::vector<std::uint8_t> FromBase64(const std::string& text) {
  // Standard Base64 with padding: whole quads of the RFC 4648 alphabet, '=' only at the end.
  // Line breaks and blanks around the text are tolerated, as other decoders do.
  std::size_t digits = 0;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') ++digits;
  if (digits % 4 != 0) throw SaveFormatError("content is not Base64");
  // Sized from the whole text, blanks included, so it is an upper bound; the resize below cuts it
  // to the bytes decoded.
  std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) || !base64_decode_final(&ctx))
    throw SaveFormatError("content is not Base64");
  out.resize(length);
  return out;
}

}  // namespace

std::array<std::uint8_t, 8> SimpleEncryption::Key() {
  // An empty variable counts as unset and leaves the build key in force.
  if (const char* env = std::getenv("FERROLUNE_SAVE_KEY"); env && *env) {
    if (!IsKeyText(env)) throw std::invalid_argument("FERROLUNE_SAVE_KEY must be 16 hex digits");
    return ParseKey(env);
  }
  return ParseKey(FERROLUNE_SAVE_KEY);
}

std::string SimpleEncryption::Crypt(const std::string& text) {
  const auto key = Key();
  const des_ctx ctx = Transform(key);
  std::vector<std::uint8_t> bytes = EncodeUtf16Le(text);
  // PKCS#7: always 1 to 8 bytes, each holding the count.
  const std::size_t pad = DES_BLOCK_SIZE - bytes.size() % DES_BLOCK_SIZE;
  // Three ASCII characters make 6 bytes and get two bytes of value 2; four make 8 and get a whole
  // block of 8s.
  bytes.insert(bytes.end(), pad, static_cast<std::uint8_t>(pad));
  // CBC overwrites the IV as it goes, so it works on a copy of the key.
  std::array<std::uint8_t, DES_BLOCK_SIZE> iv = key;
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv.data(), bytes.size(),
              bytes.data(), bytes.data());
  return ToBase64(bytes);
}

std::string SimpleEncryption::Decrypt(const std::string& text) {
  const auto key = Key();
  const des_ctx ctx = Transform(key);
  std::vector<std::uint8_t> bytes = FromBase64(text);
  // Length 0 would pass the block test below, and back() needs at least one byte.
  if (bytes.empty()) throw SaveFormatError("content is empty");
  if (bytes.size() % DES_BLOCK_SIZE != 0) throw SaveFormatError("cipher length is not a multiple of 8");
  std::array<std::uint8_t, DES_BLOCK_SIZE> iv = key;
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv.data(), bytes.size(),
              bytes.data(), bytes.data());
  const std::uint8_t pad = bytes.back();
  if (pad < 1 || pad > DES_BLOCK_SIZE) throw SaveFormatError("wrong padding");
  for (std::size_t i = bytes.size() - pad; i < bytes.size(); ++i)
    if (bytes[i] != pad) throw SaveFormatError("wrong padding");
  bytes.resize(bytes.size() - pad);
  return DecodeUtf16Le(bytes);
}

}  // namespace System
