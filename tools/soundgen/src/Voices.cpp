/*
 * Synthesises single notes and noises as mono signals. Every voice but the pad multiplies its
 * oscillator, partials or filtered noise by the same attack and decay envelope; the pad has its
 * own swell, hold and release. An exponential decay never reaches zero, so those other voices end
 * in a short fade that avoids a click. Levels are not normalised here, so summed partials can
 * exceed ±1.
 */
#include "Voices.h"

#include "Filters.h"

#include <cmath>

namespace soundgen {

double AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    // decay is the time to fall to about 37 %. An attack of zero skips the cosine and its division
    // and starts here at full level.
    return std::exp(-(t - attack) / decay);
}

// Twelve semitones double the frequency; -9 gives about 261.6 Hz.
double NoteFrequency(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

Signal Bell(const BellSettings& s) {
    Signal out(Samples(s.seconds));
    const double wc = kTwoPi * s.frequency;
    const double wm = wc * s.ratio;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        // As the modulation depth dies away, the tone mellows towards a plain sine.
        const double index = s.index * std::exp(-t / s.indexDecay);
        out[i] = static_cast<float>(AttackDecay(t, s.attack, s.decay) * std::sin(wc * t + index * std::sin(wm * t)));
    }
    FadeEdges(out, 0.0, 0.02);
    return out;
}

Signal Pluck(const PluckSettings& s) {
    Signal out(Samples(s.seconds), 0.0f);
    const double nyquist = kSampleRate / 2.0;
    for (int n = 1; n <= s.harmonics; ++n) {
        const double f = s.frequency * n;
        // Harmonics only rise, so the first one above 19845 Hz ends the loop; partials past
        // Nyquist would fold back as false tones.
        if (f > nyquist * 0.9) break;
        const double level = 1.0 / std::pow(n, s.tilt);
        // Higher harmonics die sooner: with decay 0.45 and damping 1.4 the second one gets 0.1875
        // s.
        const double decay = s.decay / (1.0 + s.damping * (n - 1));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = Seconds(i);
            out[i] += static_cast<float>(level * AttackDecay(t, s.attack, decay) * std::sin(kTwoPi * f * t));
        }
    }
    FadeEdges(out, 0.0, 0.02);
    return out;
}

Signal Glide(const GlideSettings& s) {
    Signal out(Samples(s.seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        const double f = s.to + (s.from - s.to) * std::exp(-t / s.glide);
        // The phase is summed step by step because the frequency changes; taking it as f · t would
        // bend the pitch wrongly.
        phase += kTwoPi * f / kSampleRate;
        const double wave = std::sin(phase) + s.second * std::sin(2.0 * phase);
        out[i] = static_cast<float>(AttackDecay(t, s.attack, s.decay) * wave);
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

Signal NoiseBurst(const NoiseSettings& s) {
    Random random(s.seed);
    Biquad filter = Biquad::BandPass(s.centre, s.q);
    Signal out(Samples(s.seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        // The envelope comes after the filter, so it shapes the filter's own ringing too.
        out[i] = static_cast<float>(AttackDecay(t, s.attack, s.decay)) * filter.Process(random.Bipolar());
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

Signal Modes(const std::vector<Mode>& modes, double seconds, double attack) {
    Signal out(Samples(seconds), 0.0f);
    for (const Mode& m : modes) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = Seconds(i);
            out[i] += static_cast<float>(m.level * AttackDecay(t, attack, m.decay) * std::sin(kTwoPi * m.frequency * t));
        }
    }
    FadeEdges(out, 0.0, 0.01);
    return out;
}

Signal Pad(const PadSettings& s) {
    Signal out(Samples(s.seconds), 0.0f);
    const double detune = std::pow(2.0, s.detuneCents / 1200.0);
    // A detune of 5 cents puts the voices 10 cents apart; at 440 Hz they beat about 2.5 times per
    // second.
    const double voices[] = {s.frequency / detune, s.frequency * detune};
    const double nyquist = kSampleRate / 2.0;
    for (double f0 : voices) {
        for (int n = 1; n <= s.harmonics; ++n) {
            const double f = f0 * n;
            if (f > nyquist * 0.8) break;
            const double level = 0.5 / std::pow(n, s.tilt);
            // Scaling the phase by n shifts the whole waveform in time and keeps its shape.
            const double phase = kTwoPi * s.phase * n;
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] += static_cast<float>(level * std::sin(kTwoPi * f * Seconds(i) + phase));
            }
        }
    }
    // Slow swell in, hold, slow release to exact silence.
    const double total = s.seconds;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        double gain = 1.0;
        if (t < s.attack) gain = 0.5 - 0.5 * std::cos(kPi * t / s.attack);
        // Multiplying lets the release overlap the attack on a short note.
        if (t > total - s.release) gain *= 0.5 + 0.5 * std::cos(kPi * (t - (total - s.release)) / s.release);
        out[i] *= static_cast<float>(gain);
    }
    return out;
}

} // namespace soundgen
