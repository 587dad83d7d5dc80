// RIFF/WAVE reading: the fmt and data chunks, converted to 16-bit samples.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentError.h"

namespace engine {

namespace {

// The encodings converted here. An extensible header is only a wrapper, and its real code is read
// from the sub-format field.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Assembled byte by byte, so neither alignment nor the machine's byte order matters. The bytes 44
// AC 00 00 in hex give 44100.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Clamps first, so loud input saturates instead of wrapping. Scaling by 32767 keeps both ends
// symmetric: -1.0 becomes -32767, and 0.5 becomes 16383.5, rounded to 16384.
std::int16_t FromFloat(double v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// One sample of the given encoding at p, as 16 bits.
std::int16_t Sample(const std::uint8_t* p, bool isFloat, int bytes) {
  if (isFloat) {
    if (bytes == 4) {
      float f;
      std::uint32_t u = U32(p);
      // Copying the bits reads the float without breaking the aliasing rules.
      std::memcpy(&f, &u, 4);
      return FromFloat(f);
    }
    std::uint64_t u = std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &u, 8);
    return FromFloat(d);
  }
  switch (bytes) {
    // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
    // 255 becomes 32512.
    case 1: return static_cast<std::int16_t>((int(p[0]) - 128) * 256);
    case 2: return static_cast<std::int16_t>(U16(p));
    // Wider integers keep their top two bytes. The low ones are cut off, not rounded.
    case 3: return static_cast<std::int16_t>(U16(p + 1));
    default: return static_cast<std::int16_t>(U16(p + 2));
  }
}

}  // namespace

// Walks the chunks until the first data chunk, checks the format, then copies or converts the
// samples. Unknown chunks are skipped, and anything unusable throws a ContentError that starts
// with the name.
AudioClip AudioClip::FromWav(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& why) -> ContentError { return ContentError(name + ": " + why); };
  const std::uint8_t* p = bytes.data();
  const std::size_t size = bytes.size();
  if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    throw fail("not a WAV file");

  bool haveFormat = false;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;

  std::size_t at = 12;
  // The condition guarantees a whole 8-byte chunk header, so body is at most size and the
  // subtraction below cannot wrap.
  while (at + 8 <= size && !data) {
    const std::uint8_t* chunk = p + at;
    const std::size_t body = at + 8;
    // A chunk that claims more than the file holds is cut at the end of the file.
    const std::size_t length = std::min<std::size_t>(U32(chunk + 4), size - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) throw fail("WAV format chunk too short");
      format = U16(p + body);
      channels = U16(p + body + 2);
      rate = U32(p + body + 4);
      blockAlign = U16(p + body + 12);
      bits = U16(p + body + 14);
      if (format == kFormatExtensible) {
        // The sub-format code occupies bytes 24 and 25 of the chunk body, hence at least 26 bytes.
        if (length < 26) throw fail("WAV extensible format chunk too short");
        format = U16(p + body + 24);  // the sub-format's leading code
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The loop ends at the data chunk, so a format chunk placed after it would never be seen.
      if (!haveFormat) throw fail("WAV data before its format chunk");
      data = p + body;
      dataSize = length;
    }
    at = body + length + (length & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) throw fail("WAV file without a format chunk");
  if (!data) throw fail("WAV file without a data chunk");

  const bool isFloat = format == kFormatFloat;
  if (format != kFormatPcm && !isFloat) throw fail("unsupported WAV encoding " + std::to_string(format));
  const bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) throw fail("unsupported WAV sample size of " + std::to_string(bits) + " bits");
  if (channels != 1 && channels != 2) throw fail("only mono and stereo sounds are supported");
  // The upper bound also keeps the rate within int for the casts below.
  if (rate == 0 || rate > 768000) throw fail("bad WAV sample rate " + std::to_string(rate));
  const int bytesPerSample = bits / 8;
  // Channels and sample bytes are at least 1 by now, so passing this test also rules out a zero
  // divisor below. A larger alignment is accepted, and the extra bytes of each frame are skipped.
  if (blockAlign < channels * bytesPerSample) throw fail("bad WAV block alignment");

  // With 1003 bytes and an alignment of 4 this gives 250 frames.
  const std::size_t frames = dataSize / blockAlign;  // a cut-off last frame is dropped
  std::vector<std::int16_t> samples;
  // Requires tightly packed frames and a little-endian machine, since the bytes are copied
  // unchanged. Everything else is converted sample by sample.
  if (!isFloat && bytesPerSample == 2 && blockAlign == channels * 2 && std::endian::native == std::endian::little) {
    // Packed 16-bit samples are already what we keep.
    samples.resize(frames * channels);
    if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * sizeof(std::int16_t));
    return AudioClip(name, channels, static_cast<int>(rate), std::move(samples));
  }
  samples.reserve(frames * channels);
  for (std::size_t f = 0; f < frames; ++f) {
    // Steps by the stated alignment, not by the sample bytes, so padded frames stay in line.
    const std::uint8_t* frame = data + f * blockAlign;
    for (int c = 0; c < channels; ++c) samples.push_back(Sample(frame + c * bytesPerSample, isFloat, bytesPerSample));
  }
  return AudioClip(name, channels, static_cast<int>(rate), std::move(samples));
}

}  // namespace engine
