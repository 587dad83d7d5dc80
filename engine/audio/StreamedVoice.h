#pragma once
// The playback of a streamed sound on one OpenAL source: a small ring of buffers refilled
// from the sound's decoder as the source uses them up. Looping rewinds the decoder.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class OggStream;

class StreamedVoice {
 public:
  static constexpr int kBuffers = 4;
  static constexpr int kBufferFrames = 8192;

  // Queues the first buffers on `source` (the caller plays it), looping a short sound round
  // when `loop`. Throws ContentError when the sound's data is damaged.
  StreamedVoice(const AudioClip& clip, unsigned source, bool loop);
  // Unqueues and deletes the buffers; the source must be stopped and its context current.
  ~StreamedVoice();
  StreamedVoice(const StreamedVoice&) = delete;
  StreamedVoice& operator=(const StreamedVoice&) = delete;

  // Refills the buffers the source has played, and restarts the source if it ran dry while
  // sound was left. False once the sound has ended and every buffer has played.
  bool Pump(bool loop);

 private:
  // Decodes the next buffer into `buffer` and queues it; false at the end of the sound.
  bool Fill(unsigned buffer, bool loop);

  unsigned source_;
  std::unique_ptr<OggStream> stream_;
  std::array<unsigned, kBuffers> buffers_{};
  std::vector<std::int16_t> pcm_;
  int format_ = 0;
  int frequency_ = 0;
  bool ended_ = false;
};

}  // namespace engine
