#pragma once
// Calm looping background tracks: soft pads, a low bass, a plucked arpeggio and a few bells.
#include "Signal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

struct Chord {
    int root;                      // semitones above the key's root
    std::vector<int> intervals;    // above the chord's root
};

struct TrackSettings {
    std::string name;              // file name without extension
    std::uint32_t seed;
    double bpm;
    double key;                    // semitones from A4 of the key's root in the fourth octave
    std::vector<Chord> progression;
    int barsPerChord;
    int bars;                      // a whole number of progressions
};

std::vector<TrackSettings> Tracks();

// Renders a track as a seamless loop: notes and reverb that ring past the end sound on into
// the start, so the track repeats without a gap or a seam.
Stereo RenderTrack(const TrackSettings& settings);

} // namespace soundgen
