/*
 * Designs second-order and one-pole filters for the fixed sample rate and runs them sample by
 * sample. Each factory turns a frequency and q into coefficients already divided by a0, so Process
 * needs no division. The history stays in the object, so consecutive runs continue one stream and
 * an unrelated signal needs a fresh filter.
 */
#include "Filters.h"

#include <cmath>

namespace soundgen {

namespace {

struct Coefficients {
    double w0, cosw, alpha;
};

Coefficients Prepare(double frequency, double q) {
    const double w0 = kTwoPi * frequency / kSampleRate;
    return {w0, std::cos(w0), std::sin(w0) / (2.0 * q)};
}

} // namespace

Biquad Biquad::LowPass(double frequency, double q) {
    const auto [w0, cosw, alpha] = Prepare(frequency, q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 - cosw) / 2.0 / a0;
    f.b1_ = (1.0 - cosw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * cosw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double frequency, double q) {
    const auto [w0, cosw, alpha] = Prepare(frequency, q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 + cosw) / 2.0 / a0;
    f.b1_ = -(1.0 + cosw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * cosw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(double frequency, double q) {
    // Constant 0 dB peak gain.
    const auto [w0, cosw, alpha] = Prepare(frequency, q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = alpha / a0;
    f.b1_ = 0.0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2.0 * cosw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

float Biquad::Process(float x) {
    // The output is computed before the history shifts, and x2_ and y2_ must take the old x1_ and
    // y1_ before those are overwritten.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void Biquad::Run(Signal& signal) {
    for (float& s : signal) s = Process(s);
}

// The coefficient is the share of the remaining gap closed per sample, about 0.133 at 1000 Hz.
OnePoleLowPass::OnePoleLowPass(double frequency)
    : coefficient_(1.0 - std::exp(-kTwoPi * frequency / kSampleRate)) {}

float OnePoleLowPass::Process(float x) {
    state_ += coefficient_ * (x - state_);
    return static_cast<float>(state_);
}

void OnePoleLowPass::Run(Signal& signal) {
    for (float& s : signal) s = Process(s);
}

} // namespace soundgen
