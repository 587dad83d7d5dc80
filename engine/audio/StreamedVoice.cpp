/*
 * Feeds one OpenAL source from an Ogg decoder through a fixed set of buffers. The constructor
 * fills and queues them, then each Pump takes back the played ones and refills them through Fill.
 * Once the decoder has nothing more, buffers are no longer requeued, the queue drains, and Pump
 * reports the end.
 */
#include "engine/audio/StreamedVoice.h"

#include <AL/al.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggStream.h"

namespace engine {

StreamedVoice::StreamedVoice(const AudioClip& clip, unsigned source, bool loop)
    : source_(source),
      stream_(clip.OpenStream()),
      pcm_(static_cast<std::size_t>(kBufferFrames) * static_cast<std::size_t>(clip.channels())),
      format_(clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      frequency_(clip.frequency()) {
  alGenBuffers(kBuffers, buffers_.data());
  // OpenAL never marks the buffers of a looping source as processed, so Pump would get none back
  // to refill.
  alSourcei(source_, AL_LOOPING, AL_FALSE);
  for (unsigned b : buffers_)
    if (!Fill(b, loop)) break;
}

StreamedVoice::~StreamedVoice() {
  alSourceStop(source_);
  // Detaching comes before deletion because OpenAL refuses to delete buffers still attached to a
  // source.
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteBuffers(kBuffers, buffers_.data());
}

bool StreamedVoice::Fill(unsigned buffer, bool loop) {
  if (ended_) return false;
  std::size_t frames = stream_->Read(pcm_);
  if (frames == 0 && loop) {
    stream_->Rewind();
    // If even the start yields nothing, the sound ends here instead of rewinding forever.
    frames = stream_->Read(pcm_);
  }
  if (frames == 0) {
    ended_ = true;
    return false;
  }
  // The division recovers the channel count: 16384 / 8192 = 2 for stereo, so 5000 frames make 5000
  // × 2 × 2 = 20000 bytes.
  const auto bytes = frames * static_cast<std::size_t>(pcm_.size() / kBufferFrames) * sizeof(std::int16_t);
  alBufferData(buffer, format_, pcm_.data(), static_cast<ALsizei>(bytes), frequency_);
  ALuint id = buffer;
  alSourceQueueBuffers(source_, 1, &id);
  return true;
}

bool StreamedVoice::Pump(bool loop) {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    Fill(buffer, loop);
  }
  ALint queued = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  if (queued == 0) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) alSourcePlay(source_);  // ran dry during a long frame
  return true;
}

}  // namespace engine
