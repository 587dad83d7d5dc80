#include "engine/audio/AudioClip.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/core/ContentError.h"

namespace engine {

namespace {

// Larger than any sound file of the game.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::size_t SoundFileSize(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw ContentError(name + ": cannot read the file");
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw ContentError(name + ": cannot read the file");
  if (size > kMaxFileBytes) throw ContentError(name + ": file too large");
  return static_cast<std::size_t>(size);
}

void ReadSoundFile(const std::filesystem::path& file, const std::string& name, std::uint8_t* out, std::size_t size) {
  std::ifstream in(file, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size)))
    throw ContentError(name + ": cannot read the file");
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("an audio clip has one or two channels");
  if (frequency_ <= 0) throw std::invalid_argument("an audio clip needs a positive frequency");
  if (data_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument("an audio clip holds whole sample frames");
  frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
}

AudioClip AudioClip::StreamOgg(OggStream::Bytes bytes, const std::string& name) {
  const OggStream stream(bytes, name);
  AudioClip clip(name, stream.channels(), stream.frequency(), {});
  clip.encoded_ = std::move(bytes);
  clip.frames_ = static_cast<int>(stream.frames());
  return clip;
}

std::unique_ptr<OggStream> AudioClip::OpenStream() const {
  if (!encoded_) throw std::logic_error(name_ + ": not a streamed sound");
  return std::make_unique<OggStream>(encoded_, name_);
}

AudioClip AudioClip::Load(const std::filesystem::path& file, const std::string& name) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".wav" && ext != ".ogg") throw ContentError(name + ": not a sound file (.wav or .ogg)");
  const std::size_t size = SoundFileSize(file, name);
  if (ext == ".wav") {
    // Only read through once, into samples: not zero-filled first.
    const auto wav = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    ReadSoundFile(file, name, wav.get(), size);
    return FromWav({wav.get(), size}, name);
  }
  std::vector<std::uint8_t> bytes(size);
  ReadSoundFile(file, name, bytes.data(), size);
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  AudioClip streamed = StreamOgg(shared, name);
  AudioClip clip = streamed.length() > kStreamAbove ? std::move(streamed) : FromOgg(*shared, name);
  if (!OggStream::EndsCleanly(*shared))
    std::fprintf(stderr, "%s: the file is cut short; only its first %.1f s can play\n", name.c_str(),
                 static_cast<double>(clip.length()));
  return clip;
}

}  // namespace engine
