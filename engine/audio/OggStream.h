#pragma once
// Ogg Vorbis decoding through libvorbisfile, read from bytes in memory with every read
// checked against the buffer's size. A stream decodes as it is read, so music can play from
// its file without being decoded whole.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class OggStream {
 public:
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

  // Reads the headers; throws ContentError naming `name` when the bytes are not an Ogg
  // Vorbis sound this game plays (mono or stereo, a sane rate and length).
  OggStream(Bytes bytes, std::string name);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames the headers promise.
  std::int64_t frames() const { return frames_; }

  // Decodes up to out.size() / channels() frames of interleaved 16-bit PCM into out;
  // returns the frames written, 0 at the end. Throws ContentError on damaged data.
  std::size_t Read(std::span<std::int16_t> out);
  // Back to the first sample.
  void Rewind();

  // Whether the bytes end with the stream's last page; false for a file cut short.
  static bool EndsCleanly(std::span<const std::uint8_t> bytes);

 private:
  struct File;
  Bytes bytes_;
  std::string name_;
  std::unique_ptr<File> file_;
  int channels_ = 0;
  int frequency_ = 0;
  std::int64_t frames_ = 0;
  bool holeReported_ = false;
};

}  // namespace engine
