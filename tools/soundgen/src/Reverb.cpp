/*
 * Adds room tails by feeding each sample through parallel damped combs, averaging them, and
 * passing the mean through all-passes in series. The delay lines live in the object and are never
 * cleared, so a second call on the same object starts with the first one's tail still ringing.
 */
#include "Reverb.h"

namespace soundgen {

namespace {
// Mutually prime delays (in samples at 44.1 kHz) of the classic Schroeder-Moorer layout.
constexpr int kCombDelays[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int kAllPassDelays[] = {556, 441, 341};
constexpr float kAllPassFeedback = 0.5f;
} // namespace

Reverb::Reverb(const ReverbSettings& settings) : settings_(settings) {
    // The spread lengthens each delay line: at 23 the first comb holds 1139 samples.
    for (int delay : kCombDelays) combs_.push_back({std::vector<float>(delay + settings.spread, 0.0f)});
    for (int delay : kAllPassDelays) allPasses_.push_back({std::vector<float>(delay + settings.spread, 0.0f)});
}

float Reverb::Step(float x) {
    const auto feedback = static_cast<float>(settings_.roomSize);
    const auto damp = static_cast<float>(settings_.damping);
    float sum = 0.0f;
    for (Comb& c : combs_) {
        // Reading before writing makes the delay equal to the buffer length, so a fresh reverb
        // with spread 0 stays silent for its first 1116 samples.
        const float out = c.buffer[c.index];
        // This low-pass sits inside the feedback loop, so each round trip loses more treble.
        c.filter = out * (1.0f - damp) + c.filter * damp;
        c.buffer[c.index] = x + c.filter * feedback;
        c.index = (c.index + 1) % c.buffer.size();
        sum += out;
    }
    float y = sum / static_cast<float>(combs_.size());
    for (AllPass& a : allPasses_) {
        const float delayed = a.buffer[a.index];
        const float out = delayed - y;
        a.buffer[a.index] = y + delayed * kAllPassFeedback;
        a.index = (a.index + 1) % a.buffer.size();
        y = out;
    }
    return y;
}

Signal Reverb::Process(const Signal& dry, double tail) {
    Signal wet(dry.size() + Samples(tail), 0.0f);
    for (std::size_t i = 0; i < wet.size(); ++i) wet[i] = Step(i < dry.size() ? dry[i] : 0.0f);
    return wet;
}

Signal Reverb::ProcessLoop(const Signal& dry) {
    // Two passes: the first fills the tail, the second is what a listener hears on every repeat.
    for (float s : dry) Step(s);
    Signal wet(dry.size());
    for (std::size_t i = 0; i < dry.size(); ++i) wet[i] = Step(dry[i]);
    return wet;
}

} // namespace soundgen
