/*
 * Decodes Ogg Vorbis bytes held in memory into interleaved 16-bit PCM. The constructor opens
 * vorbisfile over the bytes through the callbacks below and checks what the headers say; Read then
 * decodes on demand, and Rewind lets the same stream be read again. Decoder and read position live
 * together in File, which borrows the bytes that the stream keeps alive. EndsCleanly needs no
 * stream: it walks the Ogg pages alone.
 */
#include "engine/audio/OggStream.h"

#include <vorbis/vorbisfile.h>

#include <ogg/ogg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/ContentError.h"

namespace engine {

namespace {

// Longer than any sound of the game: a length past it is a damaged header.
constexpr std::int64_t kMaxSeconds = 60 * 60;
// Damaged packets skipped in a row before the data counts as broken.
constexpr int kMaxHoles = 64;

// vorbisfile's reads, over a buffer it cannot leave.
struct Cursor {
  const std::vector<std::uint8_t>* bytes = nullptr;
  // Never past bytes->size(): both callbacks that move it keep to that, so the subtraction in
  // ReadBytes cannot wrap.
  std::size_t at = 0;
};

std::size_t ReadBytes(void* out, std::size_t size, std::size_t count, void* source) {
  auto& c = *static_cast<Cursor*>(source);
  if (size == 0) return 0;
  const std::size_t left = c.bytes->size() - c.at;
  // Whole items only, as fread counts them: with 10 bytes left and a size of 4, at most 2 items
  // are copied. Dividing what is left avoids a product of size and count that could overflow.
  const std::size_t n = std::min(count, left / size);
  std::memcpy(out, c.bytes->data() + c.at, n * size);
  c.at += n * size;
  return n;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  auto& c = *static_cast<Cursor*>(source);
  const auto size = static_cast<ogg_int64_t>(c.bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(c.at);
  else if (whence == SEEK_END) base = size;
  else if (whence != SEEK_SET) return -1;
  // Tested before adding, so a huge offset cannot overflow the sum. With 100 bytes and a base of
  // 40, offsets from -40 to 60 pass; the end itself is a valid position.
  if (offset < -base || offset > size - base) return -1;
  c.at = static_cast<std::size_t>(base + offset);
  return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<Cursor*>(source)->at); }

}  // namespace

struct OggStream::File {
  Cursor cursor;
  OggVorbis_File vf{};
  // Set only after a successful open, so the destructor clears only a decoder that was set up.
  bool open = false;
  ~File() {
    if (open) ov_clear(&vf);
  }
};

OggStream::OggStream(Bytes bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {
  if (!bytes_ || bytes_->empty()) throw ContentError(name_ + ": not an Ogg Vorbis file (empty)");
  file_ = std::make_unique<File>();
  // vorbisfile keeps the address of this cursor, so File sits on the heap and does not move. file_
  // is declared after bytes_ and is therefore destroyed first.
  file_->cursor.bytes = bytes_.get();
  // No close callback: the shared pointer owns the bytes.
  const ov_callbacks io{ReadBytes, SeekBytes, nullptr, TellBytes};
  if (ov_open_callbacks(&file_->cursor, &file_->vf, nullptr, 0, io) != 0)
    throw ContentError(name_ + ": not an Ogg Vorbis file");
  file_->open = true;
  // Chained streams may each have their own rate and channel count, while this class stores one of
  // each.
  if (ov_streams(&file_->vf) != 1) throw ContentError(name_ + ": an Ogg file of one Vorbis stream is expected");
  const vorbis_info* info = ov_info(&file_->vf, 0);
  if (!info || (info->channels != 1 && info->channels != 2))
    throw ContentError(name_ + ": only mono and stereo sounds are supported");
  if (info->rate < 8000 || info->rate > 192000) throw ContentError(name_ + ": bad sample rate");
  channels_ = info->channels;
  frequency_ = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(&file_->vf, 0);
  // A negative total is vorbisfile's error code. At 44100 Hz the upper bound is 3600 * 44100 =
  // 158760000 frames.
  if (total < 0 || total > kMaxSeconds * frequency_) throw ContentError(name_ + ": bad length in the Ogg headers");
  frames_ = total;
}

OggStream::~OggStream() = default;

std::size_t OggStream::Read(std::span<std::int16_t> out) {
  // Whole frames only: a stereo span of 7 samples takes 3 frames and its last sample stays
  // untouched.
  const std::size_t wanted = out.size() / static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  int holes = 0;
  while (done < wanted) {
    char* at = reinterpret_cast<char*>(out.data() + done * static_cast<std::size_t>(channels_));
    const std::size_t bytes = (wanted - done) * static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
    int section = 0;
    // ov_read may return less than was asked for, hence the loop. The size is capped because it is
    // passed as an int; 0, 2, 1 ask for little-endian, two-byte, signed samples.
    const long got = ov_read(&file_->vf, at, static_cast<int>(std::min<std::size_t>(bytes, 1 << 20)), 0, 2, 1, &section);
    if (got == 0) break;
    // The count starts afresh with each Read call; the 65th hole within one call falls through to
    // the throw below.
    if (got == OV_HOLE && ++holes <= kMaxHoles) {
      // The decoder resumes after the damage; the sound skips ahead, and says so once.
      if (!holeReported_)
        std::fprintf(stderr, "%s: damaged Ogg Vorbis data skipped at %.1f s\n", name_.c_str(),
                     static_cast<double>(ov_pcm_tell(&file_->vf)) / frequency_);
      holeReported_ = true;
      continue;
    }
    if (got < 0) throw ContentError(name_ + ": damaged Ogg Vorbis data");
    if (section != 0) throw ContentError(name_ + ": an Ogg file of one Vorbis stream is expected");
    done += static_cast<std::size_t>(got) / (static_cast<std::size_t>(channels_) * sizeof(std::int16_t));
  }
  // Fewer frames than wanted means the data ended, since the other ways out of the loop throw.
  return done;
}

void OggStream::Rewind() {
  // holeReported_ is left as it is, so a looping sound does not report the same damage on each
  // round.
  if (ov_raw_seek(&file_->vf, 0) != 0) throw ContentError(name_ + ": cannot go back to the start of the Ogg data");
}

bool OggStream::EndsCleanly(std::span<const std::uint8_t> bytes) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  bool ended = false;
  if (char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()))) {
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    // Each whole page overwrites the result, so the last one decides. Bytes without a whole page
    // give false.
    ogg_page page;
    // 0: no whole page left (the end, or a last page cut off); −1: bytes skipped.
    for (int got; (got = ogg_sync_pageout(&sync, &page)) != 0;)
      if (got > 0) ended = ogg_page_eos(&page) != 0;
  }
  ogg_sync_clear(&sync);
  return ended;
}

}  // namespace engine
