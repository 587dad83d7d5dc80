#pragma once
// A sound decoded into memory: interleaved 16-bit PCM, mono or stereo. Loaded from .wav and
// .ogg files through Resources (RegisterAudioLoaders), or made from samples in code.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Throws std::invalid_argument unless channels is 1 or 2, frequency is positive and the
  // sample count is a whole number of frames.
  AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

  // Decoders; they throw ContentError naming `name` when the data is not a sound they read.
  // WAV: PCM 8/16/24/32-bit and 32/64-bit float, plain or extensible header.
  static AudioClip FromWav(std::span<const std::uint8_t> bytes, const std::string& name);
  static AudioClip FromOgg(std::span<const std::uint8_t> bytes, const std::string& name);
  // By the file's extension (.wav or .ogg).
  static AudioClip Load(const std::filesystem::path& file, const std::string& name);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  int samples() const { return static_cast<int>(data_.size()) / channels_; }
  // Seconds.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  const std::vector<std::int16_t>& data() const { return data_; }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<std::int16_t> data_;
};

}  // namespace engine
