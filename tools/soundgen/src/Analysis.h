#pragma once
// The listening check we can do without ears: levels, edges, loop seams and a coarse spectrum.
#include "Signal.h"

#include <string>
#include <vector>

namespace soundgen {

struct Analysis {
    std::string name;
    double seconds = 0;
    double peakDb = -200;
    double rmsDb = -200;
    int clipped = 0;              // samples at full scale
    int edgeStart = 0;            // |first sample| in 16-bit steps
    int edgeEnd = 0;              // |last sample| in 16-bit steps
    int seamJump = -1;            // loops only: how far the restart lands from a smooth continuation
    int largestStep = 0;          // largest sample-to-sample step anywhere, for comparison
    double floorDb = -200;        // RMS of the quietest half second: gaps in music show here
    double centroidHz = 0;
    double bands[4] = {};         // share of energy below 250 Hz, to 1 kHz, to 4 kHz, above
    double kilobytes = 0;         // size of the written file
};

// `loop` asks for the seam measurement (the sound is meant to repeat without a gap).
Analysis Analyze(const std::string& name, const std::vector<const Signal*>& channels, bool loop);

void PrintHeader();
void Print(const Analysis& analysis);

// Problems that fail the run: clipping, a peak above the limit, or a click at an edge or seam.
std::vector<std::string> Problems(const Analysis& analysis, double peakLimitDb);

} // namespace soundgen
