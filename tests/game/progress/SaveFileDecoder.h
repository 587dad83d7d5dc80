#pragma once
// Reads and writes save files layer by layer with Nettle directly, independent of the game's
// writer, so tests pin the file format: Base64 text, DES-CBC with PKCS#7 padding (key = IV),
// UTF-16 LE bytes, JSON record text.

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace savetest {

using Key = std::array<std::uint8_t, 8>;
using Bytes = std::vector<std::uint8_t>;

inline Key KeyFromHex(const std::string& hex) {
  if (hex.size() != 16) throw std::invalid_argument("key: 16 hex digits expected");
  Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  return key;
}

// The key the game is built with.
inline Key BuildKey() { return KeyFromHex(FERROLUNE_SAVE_KEY); }

struct SaveLayers {
  std::string fileText;    // layer 4: Base64
  Bytes cipher;            // layer 3: DES-CBC
  Bytes utf16;             // layer 2: UTF-16 LE, padding removed
  std::string recordText;  // layer 1: the JSON text (ASCII)
  nlohmann::ordered_json record;  // discarded when the text is not JSON
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// DES-CBC over whole blocks, no padding added or removed.
inline Bytes DesCbc(Bytes data, const Key& key, bool encrypt) {
  if (data.size() % DES_BLOCK_SIZE != 0) throw std::runtime_error("DES-CBC: not whole blocks");
  des_ctx ctx;
  des_set_key(&ctx, key.data());
  Key iv = key;
  if (encrypt)
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv.data(), data.size(),
                data.data(), data.data());
  else
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv.data(), data.size(),
                data.data(), data.data());
  return data;
}

inline std::string Base64(const Bytes& bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), bytes.data());
  return out;
}

// File content from raw cipher bytes (whole blocks), for crafting broken files.
inline std::string EncryptRaw(const Bytes& blocks, const Key& key = BuildKey()) { return Base64(DesCbc(blocks, key, true)); }

// File content for a record text, built the way the format says.
inline std::string EncodeSaveText(const std::string& recordText, const Key& key = BuildKey()) {
  Bytes bytes;
  for (unsigned char c : recordText) {
    if (c >= 0x80) throw std::invalid_argument("EncodeSaveText: ASCII text only");
    bytes.push_back(c);
    bytes.push_back(0);
  }
  const std::size_t pad = DES_BLOCK_SIZE - bytes.size() % DES_BLOCK_SIZE;
  bytes.insert(bytes.end(), pad, static_cast<std::uint8_t>(pad));
  return EncryptRaw(bytes, key);
}

// Decodes file content; throws std::runtime_error naming the layer that breaks the format.
inline SaveLayers DecodeSaveText(const std::string& fileText, const Key& key = BuildKey()) {
  SaveLayers out;
  out.fileText = fileText;
  if (fileText.empty() || fileText.size() % 4 != 0) throw std::runtime_error("layer 4: not whole Base64 quads");
  for (unsigned char c : fileText)
    if (!std::isalnum(c) && c != '+' && c != '/' && c != '=') throw std::runtime_error("layer 4: not the standard Base64 alphabet");
  out.cipher.resize(BASE64_DECODE_LENGTH(fileText.size()));
  base64_decode_ctx b64;
  base64_decode_init(&b64);
  std::size_t length = out.cipher.size();
  if (!base64_decode_update(&b64, &length, out.cipher.data(), fileText.size(), fileText.data()) ||
      !base64_decode_final(&b64))
    throw std::runtime_error("layer 4: invalid Base64");
  out.cipher.resize(length);
  if (out.cipher.empty() || out.cipher.size() % DES_BLOCK_SIZE != 0) throw std::runtime_error("layer 3: not whole DES blocks");

  out.utf16 = DesCbc(out.cipher, key, false);
  const std::uint8_t pad = out.utf16.back();
  if (pad < 1 || pad > DES_BLOCK_SIZE) throw std::runtime_error("layer 3: bad PKCS#7 padding");
  for (std::size_t i = out.utf16.size() - pad; i < out.utf16.size(); ++i)
    if (out.utf16[i] != pad) throw std::runtime_error("layer 3: bad PKCS#7 padding");
  out.utf16.resize(out.utf16.size() - pad);

  if (out.utf16.size() % 2 != 0) throw std::runtime_error("layer 2: odd UTF-16 byte count");
  for (std::size_t i = 0; i < out.utf16.size(); i += 2) {
    if (out.utf16[i + 1] != 0 || out.utf16[i] >= 0x80) throw std::runtime_error("layer 2: not ASCII in UTF-16 LE");
    out.recordText += static_cast<char>(out.utf16[i]);
  }
  out.record = nlohmann::ordered_json::parse(out.recordText, nullptr, false);
  return out;
}

inline SaveLayers DecodeSaveFile(const std::filesystem::path& file, const Key& key = BuildKey()) {
  return DecodeSaveText(ReadFile(file), key);
}

}  // namespace savetest
