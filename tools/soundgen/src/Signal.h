#pragma once
// Sample buffers and the small helpers every recipe uses: lengths, mixing, fades, levels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<float>;

struct Stereo {
    Signal left;
    Signal right;
};

std::size_t Samples(double seconds);
double Seconds(std::size_t samples);
Signal Silence(double seconds);

// Adds `from` × gain into `into` starting at `offset`, growing `into` when needed.
void Mix(Signal& into, const Signal& from, std::size_t offset = 0, float gain = 1.0f);
// The same, but what runs past the end of `into` wraps round to its start (loops).
void MixWrapped(Signal& into, const Signal& from, std::size_t offset, float gain = 1.0f);

// Raised-cosine fade in over `in` seconds and fade out over the last `out` seconds.
void FadeEdges(Signal& signal, double in, double out);

float DbToGain(double db);
double GainToDb(double gain);
float Peak(const Signal& signal);
void Scale(Signal& signal, float gain);
// Scales the signal so that its peak sits at `peakDb` dBFS.
void NormalizePeak(Signal& signal, double peakDb);

// Equal-power pan: -1 is left, +1 is right.
void PanInto(Stereo& out, const Signal& mono, std::size_t offset, float gain, float pan, bool wrapped);

// A fixed-seed xorshift generator: identical output on every machine and library.
class Random {
public:
    explicit Random(std::uint32_t seed);
    std::uint32_t NextInt();
    float Uniform();                       // 0 … 1
    float Range(float min, float max);     // min … max
    float Bipolar() { return Range(-1.0f, 1.0f); }
    int Index(int count);                  // 0 … count − 1

private:
    std::uint32_t state_;
};

} // namespace soundgen
