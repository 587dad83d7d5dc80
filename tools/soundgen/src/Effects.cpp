#include "Effects.h"

#include "Filters.h"
#include "Reverb.h"
#include "Voices.h"

#include <cmath>

namespace soundgen {

namespace {

constexpr double kEffectPeakDb = -6.0;
constexpr double kHumPeakDb = -10.0;   // hums run for seconds and sit under everything else

// Semitone offsets from A4 of the notes the chimes use.
constexpr double C5 = 3, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15, Cs6 = 16, E6 = 19, Fs6 = 21, G6 = 22,
                 A6 = 24, C7 = 27;
constexpr double C4 = -9, Ds4 = -6, G4 = -2, C3 = -21;

Effect Finish(std::string name, Signal s, double peakDb = kEffectPeakDb, double fadeOut = 0.03) {
    FadeEdges(s, 0.001, fadeOut);
    NormalizePeak(s, peakDb);
    return {std::move(name), std::move(s), peakDb, false};
}

// The dry sound plus a soft room; `tail` seconds of reverb are kept after it.
Signal WithRoom(const Signal& dry, double wet, double tail, double roomSize = 0.78) {
    Reverb reverb({roomSize, 0.45, 0});
    Signal out = reverb.Process(dry, tail);
    Scale(out, static_cast<float>(wet));
    Mix(out, dry);
    return out;
}

void Place(Signal& into, const Signal& sound, double atSeconds, double gain = 1.0) {
    Mix(into, sound, Samples(atSeconds), static_cast<float>(gain));
}

BellSettings Chime(double note, double decay, double seconds) {
    BellSettings b;
    b.frequency = NoteFrequency(note);
    b.decay = decay;
    b.seconds = seconds;
    b.ratio = 2.0;   // harmonic: reads as a chime, not a church bell
    b.index = 1.2;
    b.indexDecay = 0.08;
    return b;
}

// A rolling ball meeting something: a pitched-down rubbery thump with a little grit.
Effect BallImpact(int variant) {
    const double base[] = {140, 165, 120, 185};
    const double grit[] = {1400, 1800, 1100, 2200};
    const double b = base[variant];
    Signal s = Glide({b * 2.0, b, 0.025, 0.35, 0.002, 0.08 + 0.01 * variant, 0.3});
    // The rubbery "tok" of the shell, which small speakers carry.
    Mix(s, Modes({{b * 3.7, 0.8, 0.025}, {b * 6.1, 0.35, 0.015}}, 0.2), 0, 1.0f);
    Signal noise = NoiseBurst({0.1, 0.001, 0.012, grit[variant], 0.9, 11u + static_cast<std::uint32_t>(variant)});
    Mix(s, noise, 0, 0.6f);
    Biquad::LowPass(4000).Run(s);
    return Finish("ball_impact_" + std::to_string(variant + 1), WithRoom(s, 0.12, 0.25));
}

// A wooden box knocking against something: a few damped wood resonances and a thump.
Effect CrateImpact(int variant) {
    const double scale[] = {1.0, 0.87, 1.16};
    const double k = scale[variant];
    Signal s = Modes({{290 * k, 1.0, 0.05}, {650 * k, 0.7, 0.04}, {1100 * k, 0.45, 0.025}, {1800 * k, 0.25, 0.015}}, 0.4);
    Mix(s, Glide({120 * k, 75 * k, 0.04, 0.3, 0.002, 0.05, 0.0}), 0, 0.6f);
    Mix(s, NoiseBurst({0.05, 0.0005, 0.008, 2400, 1.0, 21u + static_cast<std::uint32_t>(variant)}), 0, 0.5f);
    return Finish("crate_impact_" + std::to_string(variant + 1), WithRoom(s, 0.1, 0.2));
}

Effect UiClick() {
    Signal s = Modes({{1800, 1.0, 0.012}, {2700, 0.35, 0.008}}, 0.09);
    Mix(s, Glide({900, 600, 0.02, 0.09, 0.001, 0.02, 0.0}), 0, 0.5f);
    Biquad::LowPass(5000).Run(s);
    return Finish("ui_click", s, kEffectPeakDb, 0.02);
}

Effect UiBack() {
    Signal s = Glide({700, 380, 0.03, 0.16, 0.002, 0.05, 0.15});
    Mix(s, NoiseBurst({0.05, 0.001, 0.01, 1500, 1.2, 31}), 0, 0.25f);
    return Finish("ui_back", s, kEffectPeakDb, 0.03);
}

// "No": two low, muted notes, the second lower.
Effect UiRefuse() {
    Signal s;
    for (int i = 0; i < 2; ++i) {
        PluckSettings p;
        p.frequency = i == 0 ? 330.0 : 294.0;
        p.seconds = 0.3;
        p.decay = 0.09;
        p.harmonics = 6;
        p.tilt = 1.2;
        Place(s, Pluck(p), i * 0.12);
    }
    Biquad::LowPass(1800).Run(s);
    return Finish("ui_refuse", WithRoom(s, 0.1, 0.15));
}

// Coins: a quick rising sparkle of four chimes.
Effect Purchase() {
    Signal s;
    const double notes[] = {C6, E6, G6, C7};
    for (int i = 0; i < 4; ++i) Place(s, Bell(Chime(notes[i], 0.22, 0.8)), i * 0.07, 1.0 - 0.1 * i);
    return Finish("purchase", WithRoom(s, 0.25, 0.6), kEffectPeakDb, 0.2);
}

Effect GemPickup() {
    Signal s;
    Place(s, Bell(Chime(B5, 0.2, 0.6)), 0.0, 0.8);
    Place(s, Bell(Chime(E6, 0.28, 0.7)), 0.06, 1.0);
    BellSettings sparkle = Chime(E6 + 24, 0.08, 0.3);
    sparkle.index = 0.5;
    Place(s, Bell(sparkle), 0.06, 0.15);
    return Finish("gem_pickup", WithRoom(s, 0.2, 0.4), kEffectPeakDb, 0.15);
}

PluckSettings Harp(double note, double seconds) {
    PluckSettings p;
    p.frequency = NoteFrequency(note);
    p.seconds = seconds;
    p.decay = 0.7;
    p.harmonics = 8;
    p.tilt = 1.6;
    p.damping = 1.2;
    return p;
}

// Level won: a rising major arpeggio that settles on a ringing chord.
Effect WinStinger() {
    Signal s;
    const double notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) Place(s, Pluck(Harp(notes[i], 1.8)), i * 0.12, 0.8);
    for (double note : {C5, E5, G5, C6, E6}) {
        Place(s, Bell(Chime(note, 0.6, 1.8)), 0.5, 0.22);
    }
    PadSettings pad;
    pad.seconds = 2.0;
    pad.attack = 0.3;
    pad.release = 1.4;
    for (double note : {C4, G4, E5 - 12}) {
        pad.frequency = NoteFrequency(note);
        pad.phase += 0.31;
        Place(s, Pad(pad), 0.45, 0.25);
    }
    return Finish("win", WithRoom(s, 0.3, 1.0), kEffectPeakDb, 0.6);
}

// Level lost: a slow falling minor figure over a low, fading note; sorry, not harsh.
Effect LoseStinger() {
    Signal s;
    const double notes[] = {G4, Ds4, C4};
    for (int i = 0; i < 3; ++i) {
        PluckSettings p = Harp(notes[i], 1.4);
        p.decay = 0.5;
        Place(s, Pluck(p), i * 0.26, 0.9);
    }
    PadSettings pad;
    pad.frequency = NoteFrequency(C3);
    pad.seconds = 1.9;
    pad.attack = 0.4;
    pad.release = 1.2;
    pad.tilt = 2.0;
    Place(s, Pad(pad), 0.5, 0.6);
    Biquad::LowPass(3000).Run(s);
    return Finish("lose", WithRoom(s, 0.3, 0.9), kEffectPeakDb, 0.6);
}

// A machine hum whose pitch follows `frequency(t)`, with a few harmonics.
template <typename Frequency, typename Level>
Signal Hum(double seconds, Frequency frequency, Level level, const double (&harmonics)[4]) {
    Signal s(Samples(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        phase += kTwoPi * frequency(t) / kSampleRate;
        double wave = 0.0;
        for (int n = 0; n < 4; ++n) wave += harmonics[n] * std::sin((n + 1) * phase);
        s[i] = static_cast<float>(level(t) * wave);
    }
    return s;
}

constexpr double kMotorHarmonics[4] = {1.0, 0.7, 0.5, 0.3};

// Platform created: the motor spins up.
Effect PlatformStart() {
    Signal s = Hum(
        1.3, [](double t) { return 150.0 - 75.0 * std::exp(-t / 0.35); },
        [](double t) { return AttackDecay(t, 0.2, 0.5); }, kMotorHarmonics);
    Mix(s, NoiseBurst({1.0, 0.15, 0.3, 500, 0.7, 41}), 0, 0.15f);
    return Finish("platform_start", WithRoom(s, 0.1, 0.3), kHumPeakDb, 0.3);
}

// Platform leg running: a soft whirr that swells and eases, so its repeats read as a pulse.
Effect PlatformMove() {
    Signal s = Hum(
        2.0, [](double t) { return 131.0 + 2.0 * std::sin(kTwoPi * 0.5 * t); },
        [](double t) { return 0.8 + 0.2 * std::sin(kTwoPi * 1.5 * t); }, kMotorHarmonics);
    Signal air = NoiseBurst({2.0, 0.3, 10.0, 900, 0.6, 43});
    Mix(s, air, 0, 0.12f);
    FadeEdges(s, 0.12, 0.25);
    return Finish("platform_move", s, kHumPeakDb, 0.25);
}

// Platform arrived: a soft mechanical thunk and the motor winding down.
Effect PlatformStop() {
    Signal s = Glide({160, 80, 0.03, 0.5, 0.002, 0.08, 0.2});
    Mix(s, Modes({{330, 0.5, 0.1}, {790, 0.3, 0.06}, {1240, 0.15, 0.04}}, 0.5), 0, 1.0f);
    Mix(s, NoiseBurst({0.1, 0.001, 0.02, 400, 0.8, 45}), 0, 0.4f);
    Signal winding = Hum(
        0.7, [](double t) { return 131.0 - 40.0 * (1.0 - std::exp(-t / 0.3)); },
        [](double t) { return 0.35 * AttackDecay(t, 0.005, 0.2); }, kMotorHarmonics);
    Mix(s, winding);
    return Finish("platform_stop", WithRoom(s, 0.12, 0.3), kEffectPeakDb, 0.2);
}

// A floor button pressed home: a click, a clunk and a small confirming chime.
Effect ButtonPress() {
    Signal s = Modes({{900, 0.6, 0.02}, {1400, 0.3, 0.015}}, 0.1);
    Place(s, Glide({160, 90, 0.02, 0.3, 0.002, 0.06, 0.2}), 0.025);
    BellSettings confirm = Chime(E6, 0.15, 0.5);
    confirm.index = 0.6;
    Place(s, Bell(confirm), 0.08, 0.3);
    return Finish("button_press", WithRoom(s, 0.12, 0.3), kEffectPeakDb, 0.1);
}

// A heavy panel sliding: a rising whoosh of air over a low rumble, closing with a thud.
Effect DoorSlide() {
    const double seconds = 1.4;
    Signal s(Samples(seconds), 0.0f);
    Random random(51);
    Biquad low = Biquad::BandPass(350, 0.7);
    Biquad high = Biquad::BandPass(900, 0.9);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        const double x = std::min(1.0, t / 1.1);   // how far the slide has come
        const double level = std::sin(kPi * x) * (t < 1.1 ? 1.0 : 0.0);
        const float n = random.Bipolar();
        const double air = (1.0 - x) * low.Process(n) + x * high.Process(n);
        const double rumble = 0.3 * (std::sin(kTwoPi * 95.0 * t) + 0.4 * std::sin(kTwoPi * 190.0 * t)) *
                              (0.8 + 0.2 * std::sin(kTwoPi * 9.0 * t));
        s[i] = static_cast<float>(level * (air + rumble));
    }
    Biquad::LowPass(5000).Run(s);
    Place(s, Glide({140, 85, 0.03, 0.3, 0.002, 0.07, 0.3}), 1.05, 0.7);
    return Finish("door_slide", WithRoom(s, 0.12, 0.3), kEffectPeakDb, 0.2);
}

// Teleporter idling: a shimmering chord. Every partial and wobble fits a whole number of
// cycles into the clip, so it loops without a seam; it starts at zero.
Effect TeleporterHum() {
    const double seconds = 4.0;
    struct Partial {
        double frequency, level, wobble, phase;
    };
    const Partial partials[] = {
        {220.0, 1.0, 0.25, 0.0}, {220.5, 0.6, 0.5, 0.3}, {329.75, 0.45, 0.75, 0.6},
        {440.0, 0.35, 0.5, 0.1}, {554.25, 0.18, 1.0, 0.8}, {880.0, 0.08, 1.25, 0.4},
    };
    Signal s(Samples(seconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        double v = 0.0;
        for (const Partial& p : partials) {
            const double wobble = 0.7 + 0.3 * std::sin(kTwoPi * (p.wobble * t + p.phase));
            v += p.level * wobble * std::sin(kTwoPi * p.frequency * t);
        }
        s[i] = static_cast<float>(v * (0.75 - 0.25 * std::cos(kTwoPi * 0.5 * t)));
    }
    NormalizePeak(s, kHumPeakDb - 2.0);
    return {"teleporter_hum", std::move(s), kHumPeakDb - 2.0, true};
}

// Arrival: a quick rising run of pentatonic chimes over a whoosh.
Effect TeleporterArrive() {
    Signal s;
    const double notes[] = {A5, B5, Cs6, E6, Fs6, A6};
    for (int i = 0; i < 6; ++i) Place(s, Bell(Chime(notes[i], 0.18, 0.6)), i * 0.035, 0.5 + 0.08 * i);
    Signal whoosh(Samples(0.5));
    Random random(61);
    Biquad band = Biquad::BandPass(2000, 0.6);
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        const double t = Seconds(i);
        whoosh[i] = static_cast<float>(std::sin(kPi * t / 0.5)) * band.Process(random.Bipolar());
    }
    Mix(s, whoosh, 0, 0.4f);
    return Finish("teleporter_arrive", WithRoom(s, 0.3, 0.7), kEffectPeakDb, 0.3);
}

// Refused: a soft falling "bwoop" and a lower echo.
Effect TeleporterRefuse() {
    Signal s = Glide({520, 260, 0.08, 0.35, 0.005, 0.12, 0.3});
    Place(s, Glide({390, 196, 0.08, 0.35, 0.005, 0.12, 0.3}), 0.16, 0.7);
    Biquad::LowPass(2200).Run(s);
    return Finish("teleporter_refuse", WithRoom(s, 0.15, 0.3), kEffectPeakDb, 0.15);
}

// Every enemy herded in: a bright rolled chord of chimes over a warm swell.
Effect EnemyZoneComplete() {
    Signal s;
    const double notes[] = {C5, E5, G5, C6, E6, G6};
    for (int i = 0; i < 6; ++i) Place(s, Bell(Chime(notes[i], 0.5, 1.6)), i * 0.05, 0.7);
    PadSettings pad;
    pad.seconds = 1.8;
    pad.attack = 0.25;
    pad.release = 1.2;
    for (double note : {C4, G4, C5}) {
        pad.frequency = NoteFrequency(note);
        pad.phase += 0.27;
        Place(s, Pad(pad), 0.1, 0.3);
    }
    return Finish("enemy_zone_complete", WithRoom(s, 0.3, 0.9), kEffectPeakDb, 0.5);
}

} // namespace

std::vector<Effect> MakeEffects() {
    std::vector<Effect> effects;
    for (int i = 0; i < 4; ++i) effects.push_back(BallImpact(i));
    for (int i = 0; i < 3; ++i) effects.push_back(CrateImpact(i));
    effects.push_back(UiClick());
    effects.push_back(UiBack());
    effects.push_back(UiRefuse());
    effects.push_back(Purchase());
    effects.push_back(GemPickup());
    effects.push_back(WinStinger());
    effects.push_back(LoseStinger());
    effects.push_back(PlatformStart());
    effects.push_back(PlatformMove());
    effects.push_back(PlatformStop());
    effects.push_back(ButtonPress());
    effects.push_back(DoorSlide());
    effects.push_back(TeleporterHum());
    effects.push_back(TeleporterArrive());
    effects.push_back(TeleporterRefuse());
    effects.push_back(EnemyZoneComplete());
    return effects;
}

} // namespace soundgen
