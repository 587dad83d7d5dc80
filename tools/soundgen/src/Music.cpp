/*
 * Renders a track from its settings into a stereo loop of fixed length. A renderer walks the bars,
 * picks the chord and adds pad, bass, arpeggio and melody notes to a dry mix, where tails wrap
 * past the end to the start. The finishing step then adds reverb, levels both channels together
 * and fades the edges. All parts draw from one seeded generator, so adding, removing or reordering
 * a draw shifts the random values of everything after it.
 */
#include "Music.h"

#include "Reverb.h"
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kMusicPeakDb = -10.0;   // under the effects' -6 dBFS
constexpr double kEdgeFade = 0.04;
constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
// Eighth-note arpeggio figures over the chord's tones in two octaves (0 … 7); -1 is a rest.
constexpr int kFigures[][8] = {
    {0, 2, 4, 5, 4, 2, -1, 1},
    {0, 1, 2, 4, 6, 4, 2, -1},
    {2, -1, 3, 4, -1, 5, 4, 3},
    {4, 3, 2, 1, 2, 3, -1, -1},
};

const std::vector<int> kMajor7 = {0, 4, 7, 11};
const std::vector<int> kMinor7 = {0, 3, 7, 10};
const std::vector<int> kAdd9 = {0, 4, 7, 14};
const std::vector<int> kSixth = {0, 4, 7, 9};

// The % operator keeps the sign of its left operand, hence the added 12: Fold(5, 12) has a
// remainder of -7, which becomes 5, and returns 17.
int Fold(int tone, int low) {
    // The same pitch class, moved into [low, low + 12).
    return low + ((tone - low) % 12 + 12) % 12;
}

struct Arrangement {
    bool arpeggio;
    bool melody;
    double arpeggioLevel;
};

// Bars at the ends of the loop are thinner, so the seam falls in a quiet moment.
Arrangement Arrange(int bar, int bars) {
    // With 20 bars the arpeggio is silent in bar 0 and softer in bars 1 and 19, while the melody
    // plays in bars 6 to 16.
    const bool edge = bar < 2 || bar >= bars - 1;
    const bool middle = bar >= bars / 3 && bar < bars - 3;
    return {bar >= 1, middle, edge ? 0.6 : 1.0};
}

class TrackRenderer {
public:
    explicit TrackRenderer(const TrackSettings& s)
        : s_(s), beat_(60.0 / s.bpm), bar_(4.0 * beat_), random_(s.seed) {
        // 20 bars at 70 bpm come to 3,024,000 samples. The length stays fixed from here on,
        // because notes are added wrapped.
        const std::size_t length = Samples(s.bars * bar_);
        dry_.left.assign(length, 0.0f);
        dry_.right.assign(length, 0.0f);
    }

    Stereo Render() {
        for (int bar = 0; bar < s_.bars; ++bar) {
            // Integer division holds a chord for barsPerChord bars: with 2 bars per chord and four
            // chords, bar 9 gives 4, which wraps to the first chord.
            const Chord& chord = s_.progression[(bar / s_.barsPerChord) % s_.progression.size()];
            const Arrangement a = Arrange(bar, s_.bars);
            if (bar % s_.barsPerChord == 0) PadChord(chord, bar * bar_);
            Bass(chord, bar * bar_);
            if (a.arpeggio) Arpeggio(chord, bar * bar_, a.arpeggioLevel);
            if (a.melody) Melody(chord, bar * bar_);
        }
        return Finish();
    }

private:
    double Key(int semitones) const { return s_.key + semitones; }

    void Add(const Signal& note, double at, double gain, float pan) {
        // A few milliseconds of human looseness, never before the start of the loop.
        const double loose = std::max(0.0, at + random_.Range(0.0f, 0.008f));
        PanInto(dry_, note, Samples(loose), static_cast<float>(gain), pan, true);
    }

    void PadChord(const Chord& chord, double at) {
        const double span = s_.barsPerChord * bar_;
        const int low = -7;   // pad tones sit around the key's root
        float pan = -0.45f;
        for (int interval : chord.intervals) {
            PadSettings p;
            p.frequency = NoteFrequency(Key(Fold(chord.root + interval, low)));
            // The pad outlasts its chord by 1.6 s and releases over 1.8 s, so it starts to fade
            // 0.2 s before the next one swells in.
            p.seconds = span + 1.6;
            p.attack = 0.9;
            p.release = 1.8;
            p.detuneCents = 5.0 + random_.Range(0.0f, 3.0f);
            p.tilt = 1.6;
            p.phase = random_.Uniform();
            Add(Pad(p), at, 0.13, pan);
            pan += 0.3f;
        }
    }

    void Bass(const Chord& chord, double at) {
        // Bass roots land in [-17, -5) semitones from the key, so root 9 becomes -15. The second
        // half of the bar plays the fifth above.
        const double root = Key(Fold(chord.root, -17));
        for (int half = 0; half < 2; ++half) {
            PluckSettings p;
            p.frequency = NoteFrequency(root + (half == 0 ? 0 : 7));
            p.seconds = 2.0 * beat_ + 0.8;
            p.decay = 0.9;
            p.harmonics = 3;
            p.tilt = 2.5;
            p.attack = 0.03;
            Add(Pluck(p), at + half * 2.0 * beat_, half == 0 ? 0.2 : 0.13, 0.0f);
        }
    }

    void Arpeggio(const Chord& chord, double at, double level) {
        std::vector<int> tones;
        for (int interval : chord.intervals) tones.push_back(Fold(chord.root + interval, 0));
        // Folding can break the rising order: an added ninth on root 0 gives 0, 4, 7, 2. The
        // figures count upwards through the sorted tones, then through the same tones an octave
        // higher.
        std::sort(tones.begin(), tones.end());
        const std::size_t n = tones.size();
        for (std::size_t i = 0; i < n; ++i) tones.push_back(tones[i] + 12);
        const int* figure = kFigures[random_.Index(4)];
        for (int step = 0; step < 8; ++step) {
            if (figure[step] < 0) continue;
            // A three-note chord has only six tones here, so figure entry 6 is held at index 5
            // instead of reading past the end.
            const int index = std::min<int>(figure[step], static_cast<int>(tones.size()) - 1);
            PluckSettings p;
            p.frequency = NoteFrequency(Key(tones[static_cast<std::size_t>(index)]));
            p.seconds = 1.6;
            p.decay = 0.45;
            p.harmonics = 7;
            p.tilt = 1.7;
            p.damping = 1.4;
            const double velocity = level * random_.Range(0.55f, 0.85f);
            Add(Pluck(p), at + step * beat_ / 2.0, 0.3 * velocity, step % 2 == 0 ? -0.3f : 0.3f);
        }
    }

    void Melody(const Chord& chord, double at) {
        // A slow random walk on the pentatonic scale, landing on a chord tone at each bar's start.
        for (int beat = 0; beat < 4; beat += 2) {
            // The walk stands still when this beat is left out, which happens about 45 % of the
            // time.
            if (beat > 0 && random_.Uniform() < 0.45f) continue;
            int note;
            if (beat == 0) {
                note = Fold(chord.root + chord.intervals[static_cast<std::size_t>(random_.Index(
                                                  static_cast<int>(chord.intervals.size())))],
                            12);
            } else {
                // Steps of -2 to 2 stay within 5 … 9, so the division below gives 1 and the notes
                // lie one octave up: step 7 gives 12 + 4 = 16.
                melodyStep_ = std::clamp(melodyStep_ + random_.Index(5) - 2, 5, 9);
                note = 12 * (melodyStep_ / 5) + kPentatonic[melodyStep_ % 5];
            }
            BellSettings b;
            b.frequency = NoteFrequency(Key(note));
            b.seconds = 3.0;
            b.decay = 0.9;
            b.ratio = 2.0;
            b.index = 0.7;
            b.indexDecay = 0.3;
            b.attack = 0.006;
            Add(Bell(b), at + beat * beat_, 0.1, random_.Range(-0.5f, 0.5f));
        }
    }

    Stereo Finish() {
        // One reverb send from both channels, two decorrelated rooms back.
        Signal send(dry_.left.size());
        for (std::size_t i = 0; i < send.size(); ++i) send[i] = 0.5f * (dry_.left[i] + dry_.right[i]);
        Signal wetLeft = Reverb({0.84, 0.5, 0}).ProcessLoop(send);
        Signal wetRight = Reverb({0.84, 0.5, 23}).ProcessLoop(send);
        Stereo out = dry_;
        Mix(out.left, wetLeft, 0, 0.45f);
        Mix(out.right, wetRight, 0, 0.45f);
        // One gain for both channels, taken from the louder one, keeps the stereo balance; -10 dB
        // is a gain of about 0.316.
        const float peak = std::max(Peak(out.left), Peak(out.right));
        const float gain = DbToGain(kMusicPeakDb) / peak;
        Scale(out.left, gain);
        Scale(out.right, gain);
        // A short dip at both ends: silent edges when one track hands over to another, long
        // enough that the encoder keeps them silent too.
        FadeEdges(out.left, kEdgeFade, kEdgeFade);
        FadeEdges(out.right, kEdgeFade, kEdgeFade);
        return out;
    }

    // Held by reference, so the settings must outlive the renderer.
    const TrackSettings& s_;
    // Must be declared before bar_, which is initialised from it.
    double beat_;
    double bar_;
    Random random_;
    Stereo dry_;
    int melodyStep_ = 7;
};

} // namespace

std::vector<TrackSettings> Tracks() {
    // Keys as semitones from A4: C4 = -9, D4 = -7, F4 = -4.
    return {
        {"meadow_drift", 1001, 70.0, -9, {{0, kMajor7}, {9, kMinor7}, {5, kMajor7}, {7, kSixth}}, 1, 20},
        {"quiet_orbit", 2002, 64.0, -4, {{0, kAdd9}, {4, kMinor7}, {9, kMinor7}, {5, kMajor7}}, 2, 16},
        {"lantern_lake", 3003, 76.0, -7, {{0, kAdd9}, {7, kSixth}, {9, kMinor7}, {5, kMajor7}}, 1, 24},
    };
}

Stereo RenderTrack(const TrackSettings& settings) { return TrackRenderer(settings).Render(); }

} // namespace soundgen
