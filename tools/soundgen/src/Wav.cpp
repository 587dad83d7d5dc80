/*
 * Turns float signals into 16-bit PCM WAV files, and can also give back the rounded samples as
 * floats. Both WriteWav overloads pass pointers to their channels to Write, which emits the header
 * and then the interleaved frames, low byte first on any host. Quantize shares ToPcm with the
 * writer, so its result matches what a file would hold.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

// The clamp comes first because a value beyond the 16-bit range would not survive the cast. The
// scale is symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded away from zero to 16384.
std::int16_t ToPcm(float s) {
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Needs at least one channel, and the first one's length sets the frame count for all.
void Write(const std::filesystem::path& path, const std::vector<const Signal*>& channels) {
    const std::size_t frames = channels.front()->size();
    const auto channelCount = static_cast<std::uint16_t>(channels.size());
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channelCount * 2);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channelCount);
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * channelCount * 2);
    Put16(out, static_cast<std::uint16_t>(channelCount * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        for (const Signal* channel : channels) Put16(out, static_cast<std::uint16_t>(ToPcm((*channel)[i])));
    }
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

void WriteWav(const std::filesystem::path& path, const Signal& mono) { Write(path, {&mono}); }

void WriteWav(const std::filesystem::path& path, const Stereo& stereo) {
    if (stereo.left.size() != stereo.right.size()) throw std::runtime_error("stereo channels differ in length");
    Write(path, {&stereo.left, &stereo.right});
}

// Quantizing twice changes nothing, since k / 32767 scales back to k.
Signal Quantize(const Signal& signal) {
    Signal out(signal.size());
    std::transform(signal.begin(), signal.end(), out.begin(), [](float s) { return ToPcm(s) / 32767.0f; });
    return out;
}

} // namespace soundgen
