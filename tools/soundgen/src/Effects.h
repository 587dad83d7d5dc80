#pragma once
// The short effects of the game, one recipe each.
#include "Signal.h"

#include <string>
#include <vector>

namespace soundgen {

struct Effect {
    std::string name;   // file name without extension
    Signal signal;      // mono, inside ±1
    double peakDb;      // where the peak was normalised to
    bool loop;          // meant to repeat seamlessly
};

std::vector<Effect> MakeEffects();

} // namespace soundgen
