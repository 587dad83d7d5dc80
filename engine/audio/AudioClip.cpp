/*
 * Builds clips from sample data or from sound files, checking what it is given. Load picks the
 * path by extension: WAV bytes go straight to FromWav, while Ogg bytes first become a streamed
 * clip whose length decides whether they are decoded after all. A clip therefore holds either
 * samples or encoded bytes, and frames_ carries the length for both.
 */
#include "engine/audio/AudioClip.h"

#include <memory>
#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/FileRead.h"

namespace engine {

namespace {

// Larger than any sound file of the game.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// The file's bytes, through the checked reader: a regular file within the limit.
std::string ReadSoundFile(const std::filesystem::path& file, const std::string& name) {
  try {
    return ReadRegularFile(file, kMaxFileBytes);
  } catch (const FileReadError& e) {
    throw ContentError(name + (e.kind() == FileReadError::Kind::TooLarge ? ": file too large" : ": cannot read the file"));
  }
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("an audio clip has one or two channels");
  if (frequency_ <= 0) throw std::invalid_argument("an audio clip needs a positive frequency");
  // Samples are interleaved, so 5 values in stereo are refused while 6 make 3 frames.
  if (data_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument("an audio clip holds whole sample frames");
  frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
}

AudioClip AudioClip::StreamOgg(OggStream::Bytes bytes, const std::string& name) {
  const OggStream stream(bytes, name);
  // The empty sample list gives a frame count of 0, so the stream's own count has to replace it
  // below.
  AudioClip clip(name, stream.channels(), stream.frequency(), {});
  clip.encoded_ = std::move(bytes);
  clip.frames_ = static_cast<int>(stream.frames());
  return clip;
}

// Each call makes a separate decoder over the same encoded bytes, so several voices can play one
// clip at different positions.
std::unique_ptr<OggStream> AudioClip::OpenStream() const {
  if (!encoded_) throw std::logic_error(name_ + ": not a streamed sound");
  return std::make_unique<OggStream>(encoded_, name_);
}

AudioClip AudioClip::Load(const std::filesystem::path& file, const std::string& name) {
  std::string ext = file.extension().string();
  // The cast matters: tolower is undefined for negative char values.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".wav" && ext != ".ogg") throw ContentError(name + ": not a sound file (.wav or .ogg)");
  const std::string read = ReadSoundFile(file, name);
  const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(read.data()), read.size());
  if (ext == ".wav") return FromWav(view, name);
  std::vector<std::uint8_t> bytes(view.begin(), view.end());
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  // The headers give the length without decoding everything; exactly 10 seconds is still decoded
  // into memory.
  AudioClip streamed = StreamOgg(shared, name);
  if (streamed.length() > kStreamAbove) return streamed;
  return FromOgg(*shared, name);
}

}  // namespace engine
