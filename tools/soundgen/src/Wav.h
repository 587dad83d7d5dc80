#pragma once
// 16-bit PCM WAV output.
#include "Signal.h"

#include <filesystem>

namespace soundgen {

// Rounds to 16 bits (the signal must already be inside ±1) and writes the file.
// Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::filesystem::path& path, const Signal& mono);
void WriteWav(const std::filesystem::path& path, const Stereo& stereo);

// What the file holds after rounding, back as floats: the analysis looks at this.
Signal Quantize(const Signal& signal);

} // namespace soundgen
