// A whole Ogg Vorbis sound decoded into memory, for short effects.

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentError.h"

namespace engine {

namespace {
constexpr std::size_t kChunk = 4096;          // sample frames decoded per read
constexpr std::size_t kFirstGuess = 1 << 18;  // sample frames held before the buffer grows
}  // namespace

AudioClip AudioClip::FromOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
  OggStream stream(std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end()), name);
  const auto channels = static_cast<std::size_t>(stream.channels());
  // The headers' length bounds what may decode; memory grows only with what does.
  const auto limit = static_cast<std::size_t>(stream.frames()) + kChunk;
  std::vector<std::int16_t> samples(std::min(limit, kFirstGuess) * channels);
  std::size_t frames = 0;
  for (;;) {
    if (samples.size() - frames * channels < kChunk * channels) samples.resize(samples.size() * 2);
    const std::size_t got = stream.Read(std::span(samples).subspan(frames * channels, kChunk * channels));
    if (got == 0) break;
    frames += got;
    if (frames > limit) throw ContentError(name + ": the Ogg data runs past its stated length");
  }
  samples.resize(frames * channels);
  return AudioClip(name, stream.channels(), stream.frequency(), std::move(samples));
}

}  // namespace engine
