#pragma once
// Spectrogram pictures, to look at what we cannot listen to: time runs left to right,
// frequency bottom (50 Hz) to top (11 kHz) on a log scale, brightness is level (-90 … 0 dB).
#include "Signal.h"

#include <filesystem>

namespace soundgen {

// Throws std::runtime_error when the picture cannot be written.
void WriteSpectrogram(const std::filesystem::path& png, const Signal& signal);

} // namespace soundgen
