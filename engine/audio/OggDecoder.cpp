// Ogg Vorbis through stb_vorbis (compiled into libstb).

#include <climits>
#include <cstdlib>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContentError.h"

namespace engine {

AudioClip AudioClip::FromOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw ContentError(name + ": file too large");
  int channels = 0, rate = 0;
  short* raw = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &raw);
  std::unique_ptr<short, decltype(&std::free)> owned(raw, &std::free);
  if (frames < 0 || !raw) throw ContentError(name + ": not an Ogg Vorbis file");
  if (channels != 1 && channels != 2) throw ContentError(name + ": only mono and stereo sounds are supported");
  if (rate <= 0) throw ContentError(name + ": bad sample rate");
  std::vector<std::int16_t> samples(raw, raw + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  return AudioClip(name, channels, rate, std::move(samples));
}

}  // namespace engine
