#pragma once
// OGG Vorbis through Debian's `oggenc`, and decoding back with stb_vorbis to check the result.
#include "Signal.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace soundgen {

// Encodes a WAV file. `serial` fixes the stream's serial number so the output is the same on
// every run. Throws std::runtime_error when oggenc is missing or fails.
void EncodeOgg(const std::filesystem::path& wav, const std::filesystem::path& ogg, double quality,
               std::uint32_t serial, const std::string& title);

// The decoded channels, as the game will hear them. Throws std::runtime_error on failure.
Stereo DecodeOgg(const std::filesystem::path& ogg, int& sampleRate);

} // namespace soundgen
