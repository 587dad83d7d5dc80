#pragma once
// A sound: interleaved 16-bit PCM, mono or stereo, either decoded into memory or, for long
// Ogg files (music), kept encoded and decoded as it plays. Loaded from .wav and .ogg files
// through Resources (RegisterAudioLoaders), or made from samples in code.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/OggStream.h"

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
  // An Ogg Vorbis sound kept encoded: only its headers are read here.
  static AudioClip StreamOgg(OggStream::Bytes bytes, const std::string& name);
  // By the file's extension (.wav or .ogg); Ogg files longer than kStreamAbove stream.
  static AudioClip Load(const std::filesystem::path& file, const std::string& name);
  static constexpr float kStreamAbove = 10;  // seconds

  // Whether the sound is decoded as it plays; data() is empty then.
  bool streamed() const { return encoded_ != nullptr; }
  // A decoder at the start of a streamed sound.
  std::unique_ptr<OggStream> OpenStream() const;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  int samples() const { return frames_; }
  // Seconds.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  // The decoded samples; empty for a streamed sound and once handed to the device.
  const std::vector<std::int16_t>& data() const { return data_; }
  // Frees the decoded samples once the audio device holds its own copy; the clip keeps its
  // length.
  void ReleaseSamples() { std::vector<std::int16_t>().swap(data_); }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<std::int16_t> data_;
  OggStream::Bytes encoded_;  // streamed sounds only
  int frames_ = 0;            // sample frames, decoded or streamed
};

}  // namespace engine
