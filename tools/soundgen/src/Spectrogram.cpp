/*
 * Draws a signal as a PNG, one windowed FFT per pixel column. Each row looks up the bin for its
 * frequency, converts the magnitude to decibels and turns that into a colour. The pixels are
 * filled in memory and written once at the end.
 */
#include "Spectrogram.h"

#include "Fft.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace soundgen {

namespace {
constexpr int kHeight = 256;
constexpr int kMaxWidth = 1600;
constexpr double kLowHz = 50.0;
constexpr double kHighHz = 11000.0;
constexpr double kFloorDb = -90.0;
} // namespace

void WriteSpectrogram(const std::filesystem::path& png, const Signal& signal) {
    // Long signals get long frames (fine pitch), short ones short frames (fine timing).
    const std::size_t frame = signal.size() > Samples(5.0) ? 4096 : 1024;
    // The added 1 keeps the width within kMaxWidth: 3,024,000 samples give a hop of 1891 and 1599
    // columns.
    const std::size_t hop = std::max<std::size_t>(frame / 8, signal.size() / kMaxWidth + 1);
    const int width = static_cast<int>(std::max<std::size_t>(1, signal.size() / hop));
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * kHeight * 3, 0);
    std::vector<std::complex<double>> buffer(frame);
    for (int x = 0; x < width; ++x) {
        const std::size_t start = static_cast<std::size_t>(x) * hop;
        for (std::size_t i = 0; i < frame; ++i) {
            const double window = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(frame));
            const std::size_t at = start + i;
            // Refilled in full for each column, since the FFT overwrites it; frames that run past
            // the end are padded with zeros.
            buffer[i] = at < signal.size() ? signal[at] * window : 0.0;
        }
        Fft(buffer);
        for (int y = 0; y < kHeight; ++y) {
            const double f = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(y) / (kHeight - 1));
            // In a 4096-sample frame 50 Hz falls in bin 4 and 11000 Hz in bin 1021, so
            // neighbouring low rows share a bin.
            const auto bin = std::min(frame / 2 - 1, static_cast<std::size_t>(f * frame / kSampleRate));
            // Full scale sine = 0 dB: a Hann window keeps half the amplitude over frame / 2 bins.
            const double magnitude = std::abs(buffer[bin]) / (static_cast<double>(frame) / 4.0);
            // -90 dB or less becomes 0, -45 dB becomes 0.5, and 0 dB or more becomes 1.
            const double level = std::clamp((GainToDb(magnitude) - kFloorDb) / -kFloorDb, 0.0, 1.0);
            // Image rows run downwards, so y = 0, the lowest pitch, goes to the last row.
            unsigned char* p = &pixels[(static_cast<std::size_t>(kHeight - 1 - y) * width + x) * 3];
            // Dark blue through orange to pale yellow.
            p[0] = static_cast<unsigned char>(255 * std::min(1.0, level * 1.6));
            p[1] = static_cast<unsigned char>(255 * std::pow(level, 1.8));
            p[2] = static_cast<unsigned char>(255 * (0.25 + 0.5 * level * (1.0 - level)));
        }
    }
    if (stbi_write_png(png.string().c_str(), width, kHeight, 3, pixels.data(), width * 3) == 0)
        throw std::runtime_error("cannot write " + png.string());
}

} // namespace soundgen
