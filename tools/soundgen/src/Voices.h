#pragma once
// The instruments: each call renders one note or one noise event as a mono signal.
#include "Signal.h"

#include <vector>

namespace soundgen {

// Gain of a smooth attack (raised cosine over `attack` s) followed by an exponential decay
// with time constant `decay` s.
double AttackDecay(double t, double attack, double decay);

// Frequency of a note given as semitones from A4 (440 Hz).
double NoteFrequency(double semitonesFromA4);

// FM bell or chime: a sine carrier whose brightness (modulation index) fades faster than its level.
struct BellSettings {
    double frequency = 880.0;
    double seconds = 1.5;
    double decay = 0.4;          // level time constant
    double ratio = 3.5;          // modulator / carrier frequency
    double index = 2.0;          // starting modulation index
    double indexDecay = 0.15;    // time constant of the index
    double attack = 0.003;
};
Signal Bell(const BellSettings& settings);

// Plucked string or soft mallet: harmonics with 1/n^tilt levels, upper ones dying faster.
struct PluckSettings {
    double frequency = 440.0;
    double seconds = 1.5;
    double decay = 0.5;          // time constant of the fundamental
    int harmonics = 8;
    double tilt = 1.5;
    double damping = 1.0;        // how much faster harmonic n decays: decay / (1 + damping × (n − 1))
    double attack = 0.004;
};
Signal Pluck(const PluckSettings& settings);

// A sine whose pitch glides exponentially from `from` to `to` Hz with time constant `glide`.
struct GlideSettings {
    double from = 120.0;
    double to = 60.0;
    double glide = 0.05;
    double seconds = 0.4;
    double attack = 0.002;
    double decay = 0.12;
    double second = 0.0;         // level of an added octave partial
};
Signal Glide(const GlideSettings& settings);

// Noise with a smooth attack and exponential decay, shaped by a band-pass filter.
struct NoiseSettings {
    double seconds = 0.2;
    double attack = 0.002;
    double decay = 0.03;
    double centre = 1000.0;
    double q = 0.8;
    std::uint32_t seed = 1;
};
Signal NoiseBurst(const NoiseSettings& settings);

// Damped resonances (modal synthesis) excited at once: wood, metal, glass.
struct Mode {
    double frequency;
    double level;
    double decay;
};
Signal Modes(const std::vector<Mode>& modes, double seconds, double attack = 0.001);

// A sustained pad voice: two slightly detuned band-limited saws with a slow swell.
struct PadSettings {
    double frequency = 220.0;
    double seconds = 4.0;        // the whole note, release included
    double attack = 1.0;
    double release = 1.5;
    double detuneCents = 6.0;
    int harmonics = 7;
    double tilt = 1.6;           // harmonic n at 1/n^tilt: higher is softer
    double phase = 0.0;          // start phase in cycles, so chords do not start in step
};
Signal Pad(const PadSettings& settings);

} // namespace soundgen
