#pragma once
// A small Schroeder reverb (damped combs into all-passes) for soft room tails.
#include "Signal.h"

#include <vector>

namespace soundgen {

struct ReverbSettings {
    double roomSize = 0.75;   // comb feedback, 0 … <1
    double damping = 0.4;     // high-frequency loss in the tail, 0 … 1
    int spread = 0;           // extra delay in samples: decorrelates the right channel
};

class Reverb {
public:
    explicit Reverb(const ReverbSettings& settings);

    // The wet signal; `tail` seconds are added after the input ends.
    Signal Process(const Signal& dry, double tail);
    // The steady-state wet signal of a loop: the tail of its end rings on into its start.
    Signal ProcessLoop(const Signal& dry);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float filter = 0;
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t index = 0;
    };

    float Step(float x);

    ReverbSettings settings_;
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
};

} // namespace soundgen
