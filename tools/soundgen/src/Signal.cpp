/*
 * Provides the buffer arithmetic and the random numbers that the recipes build on. Times in
 * seconds become sample counts, and mixing then works in samples, either growing the target or
 * wrapping round its fixed length. Panning turns one gain into a left and a right gain and hands
 * each channel to one of those two mixers.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Rounds to the nearest sample and treats negative times as zero: 0.04 s gives 1764.
std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

double Seconds(std::size_t samples) { return static_cast<double>(samples) / kSampleRate; }

Signal Silence(double seconds) { return Signal(Samples(seconds), 0.0f); }

void Mix(Signal& into, const Signal& from, std::size_t offset, float gain) {
    if (into.size() < offset + from.size()) into.resize(offset + from.size(), 0.0f);
    for (std::size_t i = 0; i < from.size(); ++i) into[offset + i] += from[i] * gain;
}

void MixWrapped(Signal& into, const Signal& from, std::size_t offset, float gain) {
    // An empty loop would make the modulo below divide by zero.
    if (into.empty()) return;
    const std::size_t n = into.size();
    for (std::size_t i = 0; i < from.size(); ++i) into[(offset + i) % n] += from[i] * gain;
}

// Each fade is cut to the signal's length, so on short signals the two overlap and multiply.
void FadeEdges(Signal& signal, double in, double out) {
    const std::size_t n = signal.size();
    const std::size_t fadeIn = std::min(n, Samples(in));
    const std::size_t fadeOut = std::min(n, Samples(out));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fadeIn);
        signal[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // The last sample lands exactly on zero.
        const double x = static_cast<double>(i) / static_cast<double>(std::max<std::size_t>(1, fadeOut - 1));
        signal[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
    }
}

float DbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// Zero has no logarithm, so silence reports -200 dB.
double GainToDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; }

float Peak(const Signal& signal) {
    float peak = 0.0f;
    for (float s : signal) peak = std::max(peak, std::abs(s));
    return peak;
}

void Scale(Signal& signal, float gain) {
    for (float& s : signal) s *= gain;
}

void NormalizePeak(Signal& signal, double peakDb) {
    const float peak = Peak(signal);
    // Silence is left as it is, which avoids a division by zero.
    if (peak > 0.0f) Scale(signal, DbToGain(peakDb) / peak);
}

void PanInto(Stereo& out, const Signal& mono, std::size_t offset, float gain, float pan, bool wrapped) {
    // The centre gives 45 degrees, so both sides get about 0.707 and the summed power stays
    // constant across the pan range.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    const auto left = static_cast<float>(std::cos(angle)) * gain;
    const auto right = static_cast<float>(std::sin(angle)) * gain;
    if (wrapped) {
        MixWrapped(out.left, mono, offset, left);
        MixWrapped(out.right, mono, offset, right);
    } else {
        Mix(out.left, mono, offset, left);
        Mix(out.right, mono, offset, right);
    }
}

// Xorshift never leaves a zero state, so seed 0 is replaced.
Random::Random(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

std::uint32_t Random::NextInt() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach 1 itself.
float Random::Uniform() { return static_cast<float>(NextInt() >> 8) / 16777215.0f; }

float Random::Range(float min, float max) { return min + (max - min) * Uniform(); }

int Random::Index(int count) {
    // A count of 1 or less draws nothing, so the sequence does not advance.
    return count <= 1 ? 0 : static_cast<int>(NextInt() % static_cast<std::uint32_t>(count));
}

} // namespace soundgen
