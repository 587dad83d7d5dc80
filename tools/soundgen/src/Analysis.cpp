/*
 * Measures finished sounds and judges them by numbers. Analyze takes level, clipping and edge
 * figures from each channel and keeps the worst, then averages the channels into one signal for
 * the quietest stretch and the spectrum. Print writes one table row under the columns of
 * PrintHeader, and Problems turns the same figures into messages, an empty list meaning a pass. A
 * negative seamJump means that no seam was measured, and both of them rely on that.
 */
#include "Analysis.h"

#include "Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace soundgen {

namespace {

constexpr std::size_t kFrame = 4096;
// Three edges make four bands, matching Analysis::bands; a frequency on an edge belongs to the
// band above, so 1000 Hz lands in the third.
constexpr double kBandEdges[] = {250.0, 1000.0, 4000.0};
// A step this large at an edge or seam (16-bit units, about -50 dBFS) would be heard as a click.
constexpr int kClickSteps = 100;

// The sign is dropped and halves round up: 0.5 gives 16383.5 and so 16384.
int Steps(float s) { return static_cast<int>(std::lround(std::abs(s) * 32767.0f)); }

// Energy per FFT bin of the whole signal, Hann-windowed frames with half overlap.
std::vector<double> Spectrum(const Signal& signal) {
    std::vector<double> power(kFrame / 2, 0.0);
    std::vector<std::complex<double>> frame(kFrame);
    // The lower bound of 1 lets an empty signal through once as a frame of zeros.
    for (std::size_t start = 0; start < std::max<std::size_t>(signal.size(), 1); start += kFrame / 2) {
        for (std::size_t i = 0; i < kFrame; ++i) {
            const double window = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kFrame);
            frame[i] = start + i < signal.size() ? signal[start + i] * window : 0.0;
        }
        Fft(frame);
        // The input is real, so the upper half of the bins mirrors the lower and is left out.
        for (std::size_t k = 0; k < kFrame / 2; ++k) power[k] += std::norm(frame[k]);
        // Stops once a frame has reached the end, as a further one would hold only samples already
        // covered. 6144 samples take two frames, at 0 and 2048.
        if (start + kFrame >= signal.size()) break;
    }
    return power;
}

} // namespace

Analysis Analyze(const std::string& name, const std::vector<const Signal*>& channels, bool loop) {
    Analysis a;
    a.name = name;
    // Needs at least one channel; the first one sets the length for the duration, the RMS and the
    // mix.
    const std::size_t frames = channels.front()->size();
    a.seconds = Seconds(frames);
    double sumSquares = 0;
    float peak = 0;
    for (const Signal* c : channels) {
        for (std::size_t i = 0; i < c->size(); ++i) {
            const float s = (*c)[i];
            peak = std::max(peak, std::abs(s));
            sumSquares += static_cast<double>(s) * s;
            // The largest positive 16-bit value is 32767, so a sample counts as full scale from
            // there on.
            if (std::abs(s) >= 32767.0f / 32768.0f) ++a.clipped;
            if (i > 0) a.largestStep = std::max(a.largestStep, Steps(s - (*c)[i - 1]));
        }
        if (c->empty()) continue;
        a.edgeStart = std::max(a.edgeStart, Steps(c->front()));
        a.edgeEnd = std::max(a.edgeEnd, Steps(c->back()));
        if (loop && c->size() > 2) {
            // Where the wave would go next if it ran on smoothly, against where the loop restarts.
            const float expected = 2.0f * c->back() - (*c)[c->size() - 2];
            // A straight line through the last two samples: 0.02 then 0.01 leads to 0, so a
            // restart at 0.001 is a jump of 33 steps.
            a.seamJump = std::max(a.seamJump, Steps(c->front() - expected));
        }
    }
    a.peakDb = GainToDb(peak);
    a.rmsDb = GainToDb(std::sqrt(sumSquares / static_cast<double>(std::max<std::size_t>(1, frames * channels.size()))));

    Signal mid(frames, 0.0f);
    for (const Signal* c : channels) Mix(mid, *c, 0, 1.0f / static_cast<float>(channels.size()));
    const std::size_t window = Samples(0.5);
    // Negative until a window has been summed. A sound shorter than half a second has none and
    // keeps the default floor.
    double quietest = -1;
    for (std::size_t start = 0; start + window <= frames; start += window / 2) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i) sum += static_cast<double>(mid[i]) * mid[i];
        if (quietest < 0 || sum < quietest) quietest = sum;
    }
    if (quietest >= 0) a.floorDb = GainToDb(std::sqrt(quietest / static_cast<double>(window)));
    const std::vector<double> power = Spectrum(mid);
    double total = 0, weighted = 0;
    // Bin 0 is the constant offset, not sound, and is left out of the energy and the centre.
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double f = static_cast<double>(k) * kSampleRate / kFrame;
        total += power[k];
        weighted += power[k] * f;
        int band = 0;
        while (band < 3 && f >= kBandEdges[band]) ++band;
        a.bands[band] += power[k];
    }
    // Silence has no energy to divide by, so the centre and the shares stay 0.
    if (total > 0) {
        a.centroidHz = weighted / total;
        for (double& b : a.bands) b = 100.0 * b / total;
    }
    return a;
}

void PrintHeader() {
    std::printf("%-28s %7s %7s %7s %5s %6s %6s %5s %6s %6s %6s  %-23s %7s\n", "file", "seconds", "peak", "rms", "clip",
                "start", "end", "seam", "step", "floor", "centre", "energy <250/1k/4k/more", "KB");
}

void Print(const Analysis& a) {
    char seam[16] = "-";
    if (a.seamJump >= 0) std::snprintf(seam, sizeof seam, "%d", a.seamJump);
    // The floor is held at -99.9 to fit its column.
    std::printf("%-28s %7.2f %7.1f %7.1f %5d %6d %6d %5s %6d %6.1f %6.0f  %5.1f %5.1f %5.1f %5.1f %7.1f\n", a.name.c_str(),
                a.seconds, a.peakDb, a.rmsDb, a.clipped, a.edgeStart, a.edgeEnd, seam, a.largestStep,
                std::max(a.floorDb, -99.9), a.centroidHz,
                a.bands[0], a.bands[1], a.bands[2], a.bands[3], a.kilobytes);
}

// All limits are exclusive: a step of exactly 100 or a peak right at the limit passes.
std::vector<std::string> Problems(const Analysis& a, double peakLimitDb) {
    std::vector<std::string> problems;
    if (a.clipped > 0) problems.push_back(a.name + ": clips");
    if (a.peakDb > peakLimitDb) problems.push_back(a.name + ": peak above the limit");
    // A loop's end runs on into its start, so only its start and its seam must be quiet.
    if (a.edgeStart > kClickSteps || (a.seamJump < 0 && a.edgeEnd > kClickSteps))
        problems.push_back(a.name + ": starts or ends with a click");
    if (a.seamJump > kClickSteps) problems.push_back(a.name + ": the loop seam clicks");
    return problems;
}

} // namespace soundgen
