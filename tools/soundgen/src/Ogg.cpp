/*
 * Encodes a WAV file by running an external program, and decodes OGG files into float channels.
 * Encoding blocks until the child exits, so the output file is finished when the call returns.
 * Both directions report failure by throwing.
 */
#include "Ogg.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace soundgen {

void EncodeOgg(const std::filesystem::path& wav, const std::filesystem::path& ogg, double quality,
               std::uint32_t serial, const std::string& title) {
    // Run directly, without a shell: paths and titles are passed as plain arguments.
    std::vector<std::string> args = {"oggenc", "--quiet", "-q", std::to_string(quality), "-s", std::to_string(serial),
                                     "-t", title, "-a", "Ferrolune", "-o", ogg.string(), wav.string()};
    // The pointers refer into args, which must stay unchanged until the spawn; the list has to end
    // with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "oggenc", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot run oggenc (install it with: apt-get install vorbis-tools)");
    int status = 0;
    // A child killed by a signal has no exit code, so a normal exit is checked first.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("oggenc failed on " + wav.string() + " (is vorbis-tools installed?)");
}

Stereo DecodeOgg(const std::filesystem::path& ogg, int& sampleRate) {
    int channels = 0;
    short* raw = nullptr;
    const int frames = stb_vorbis_decode_filename(ogg.string().c_str(), &channels, &sampleRate, &raw);
    // Takes ownership of the decoder's buffer before the check below can throw.
    std::unique_ptr<short, decltype(&std::free)> owned(raw, &std::free);
    if (frames <= 0 || channels < 1) throw std::runtime_error("cannot decode " + ogg.string());
    Stereo out;
    out.left.resize(static_cast<std::size_t>(frames));
    out.right.resize(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames); ++i) {
        const short* frame = raw + i * static_cast<std::size_t>(channels);
        // -32768 maps to -1.0 and 32767 to just under 1.
        out.left[i] = frame[0] / 32768.0f;
        // Mono is copied to both sides; channels past the second are ignored.
        out.right[i] = frame[channels > 1 ? 1 : 0] / 32768.0f;
    }
    return out;
}

} // namespace soundgen
