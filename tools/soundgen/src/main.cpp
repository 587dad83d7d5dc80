// soundgen: renders every sound effect and music track of Ferrolune into the assets folder
// and prints a level and spectrum summary of each file. Output is the same on every run.
//
//   soundgen [--assets DIR] [--effects-only] [--spectrograms DIR]
#include "Analysis.h"
#include "Effects.h"
#include "Music.h"
#include "Ogg.h"
#include "Spectrogram.h"
#include "Wav.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

constexpr double kEffectPeakLimitDb = -5.9;
constexpr double kMusicPeakLimitDb = -6.0;   // after Vorbis, which may overshoot a little
constexpr double kMusicQuality = 2.0;        // oggenc -q: about 96 kbit/s in stereo at most
constexpr double kMusicMinSeconds = 40.0;
constexpr double kMusicMaxSeconds = 90.0;
constexpr double kMusicMaxKilobytes = 1024.0;

struct Options {
    fs::path assets = "assets";
    bool music = true;
    fs::path spectrograms;   // empty: none
};

// A flag that needs a value but comes last, as in "soundgen --assets", fails the i + 1 test and
// falls through to the usage error. When an option is repeated, the last value wins.
Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            options.assets = argv[++i];
        } else if (arg == "--effects-only") {
            options.music = false;
        } else if (arg == "--spectrograms" && i + 1 < argc) {
            options.spectrograms = argv[++i];
        } else {
            throw std::runtime_error("usage: soundgen [--assets DIR] [--effects-only] [--spectrograms DIR]");
        }
    }
    return options;
}

// Throws if the file does not exist, so call it only once the file has been written; 1536 bytes
// give 1.5.
double Kilobytes(const fs::path& file) { return static_cast<double>(fs::file_size(file)) / 1024.0; }

// A private scratch folder for the intermediate WAV files of the music; removed on exit.
class ScratchFolder {
public:
    // mkdtemp replaces the X's inside the buffer it is given, so the pattern has to be a
    // modifiable string, and path_ is taken from it only after the call succeeds.
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "soundgen-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
        path_ = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program during unwinding.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = Parse(argc, argv);
        const fs::path soundDir = options.assets / "sounds";
        const fs::path musicDir = options.assets / "music";
        fs::create_directories(soundDir);
        if (!options.spectrograms.empty()) fs::create_directories(options.spectrograms);
        // Does nothing unless a spectrogram folder was given, so callers need not test for it.
        const auto picture = [&](const std::string& name, const Signal& signal) {
            if (!options.spectrograms.empty()) WriteSpectrogram(options.spectrograms / (name + ".png"), signal);
        };
        // Failed checks are gathered here instead of stopping the run, so one bad sound does not
        // hide the results of those after it.
        std::vector<std::string> problems;

        PrintHeader();
        for (const Effect& effect : MakeEffects()) {
            // Rounding before both the write and the analysis means the printed levels describe
            // the samples in the file, not the finer float render.
            const Signal pcm = Quantize(effect.signal);
            const fs::path file = soundDir / (effect.name + ".wav");
            WriteWav(file, pcm);
            Analysis a = Analyze(file.filename().string(), {&pcm}, effect.loop);
            a.kilobytes = Kilobytes(file);
            Print(a);
            for (auto& p : Problems(a, kEffectPeakLimitDb)) problems.push_back(p);
            picture(effect.name, pcm);
        }

        if (options.music) {
            fs::create_directories(musicDir);
            // Lives until the end of this block, after the last track has been encoded. An
            // exception from any track also removes it, because main catches it and the stack
            // unwinds.
            ScratchFolder scratch;
            // Raised before each use, so the first track gets 0x46524C01 and each track has its
            // own number. The fixed start keeps the files identical between runs; a random one
            // would not.
            std::uint32_t serial = 0x46524C00;
            for (const TrackSettings& track : Tracks()) {
                const Stereo rendered = RenderTrack(track);
                const Stereo pcm{Quantize(rendered.left), Quantize(rendered.right)};
                const fs::path wav = scratch.path() / (track.name + ".wav");
                const fs::path ogg = musicDir / (track.name + ".ogg");
                // The encoder reads its input from disk, so the WAV must be complete before
                // EncodeOgg is called.
                WriteWav(wav, pcm);
                EncodeOgg(wav, ogg, kMusicQuality, ++serial, track.name);

                // The track is measured before and after encoding, which shows whether a bad level
                // comes from the render or from the lossy step.
                Analysis source = Analyze(track.name + " (wav)", {&pcm.left, &pcm.right}, true);
                Print(source);
                // Starts at a value that cannot equal kSampleRate, so a rate left unset would be
                // reported below.
                int rate = 0;
                const Stereo decoded = DecodeOgg(ogg, rate);
                Analysis a = Analyze(ogg.filename().string(), {&decoded.left, &decoded.right}, true);
                a.kilobytes = Kilobytes(ogg);
                Print(a);
                picture(track.name, decoded.left);
                for (auto& p : Problems(source, kMusicPeakLimitDb)) problems.push_back(p);
                for (auto& p : Problems(a, kMusicPeakLimitDb)) problems.push_back(p);
                if (rate != kSampleRate) problems.push_back(a.name + ": wrong sample rate");
                // Uses the decoded length, and both limits are inclusive: exactly 40 s or 90 s
                // passes.
                if (a.seconds < kMusicMinSeconds || a.seconds > kMusicMaxSeconds)
                    problems.push_back(a.name + ": length outside 40-90 s");
                if (a.kilobytes > kMusicMaxKilobytes) problems.push_back(a.name + ": larger than 1 MB");
            }
        }

        for (const std::string& p : problems) std::fprintf(stderr, "soundgen: %s\n", p.c_str());
        // Any single problem makes the exit status a failure, though the files stay in the assets
        // folder for inspection.
        return problems.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return EXIT_FAILURE;
    }
}
