/*
 * Declares filters that keep their history between calls, so one object serves one continuous
 * signal.
 */
#pragma once
// Second-order (RBJ cookbook) and one-pole filters, run over whole signals.
#include "Signal.h"

namespace soundgen {

class Biquad {
public:
    static Biquad LowPass(double frequency, double q = 0.7071);
    static Biquad HighPass(double frequency, double q = 0.7071);
    static Biquad BandPass(double frequency, double q);

    float Process(float x);
    void Run(Signal& signal);

private:
    // The default coefficients pass the input through unchanged; the factories replace all five.
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    // The last two inputs and outputs, starting from silence.
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double frequency);
    float Process(float x);
    void Run(Signal& signal);

private:
    double coefficient_;
    double state_ = 0;
};

} // namespace soundgen
