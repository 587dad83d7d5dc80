/*
 * Packs a Replay into the file's byte string and reads it back. Encode has Fields lay the values
 * out through a Writer, deflates them and puts a 20-byte header in front. Decode goes the other
 * way: it checks the header, inflates to the exact size given there, compares the CRC and lets
 * ReadFields rebuild the replay through a Reader. Steps inside Decode give up by throwing Refused,
 * which it turns into the one-line error of a LoadResult. Fields and ReadFields must keep the same
 * order and types, since the bytes carry no field names.
 */
#include "game/replay/ReplayFile.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <type_traits>

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"

namespace Replays {

namespace {

constexpr char kMagic[8] = {'F', 'R', 'L', 'N', 'R', 'P', 'L', 'Y'};
// magic, format version, inflated size, CRC-32 of the inflated bytes
constexpr std::size_t kOuterBytes = 8 + 4 + 4 + 4;
constexpr std::size_t kMaxText = 1024;
// The fixed part of each list entry, for the size check before anything is inflated.
constexpr std::size_t kFrameBytes = 4 + 4 + 4 + 4 * 4 + 1 + 4;
// These sizes have to follow what Fields writes: 33 bytes a frame, 32 a ghost sample and 12 a
// check. If they drift apart, ReadFields refuses files that Encode has just made.
constexpr std::size_t kGhostBytes = 4 + 3 * 4 + 4 * 4;
constexpr std::size_t kCheckBytes = 4 + 8;

// Values are copied as they lie in memory, with no byte swapping, so a big-endian build would
// write files that others misread.
static_assert(std::endian::native == std::endian::little, "replay files are written little-endian");

class Writer {
 public:
  template <class T>
  void Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const char*>(&value);
    out_.append(p, sizeof value);
  }
  void Text(const std::string& s) {
    Put(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  void Vec2(engine::Vec2 v) { Put(v.x), Put(v.y); }
  void Vec3(engine::Vec3 v) { Put(v.x), Put(v.y), Put(v.z); }
  void Quat(engine::Quat q) { Put(q.w), Put(q.x), Put(q.y), Put(q.z); }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Thrown by the Reader, ReadFields and Inflate to give up at once; Decode catches it, so it does
// not leave this file.
struct Refused {
  std::string why;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  template <class T>
  T Get() {
    static_assert(std::is_trivially_copyable_v<T>);
    // at_ moves only after this test has passed, so it stays at or below the size and the
    // subtraction cannot wrap.
    if (in_.size() - at_ < sizeof(T)) throw Refused{"truncated"};
    T value;
    // Copied rather than read through a cast pointer, because a value after a text can start at an
    // unaligned address.
    std::memcpy(&value, in_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::string Text() {
    const auto n = Get<std::uint32_t>();
    // The length comes from the file, so it is limited before a string of that size is made.
    if (n > kMaxText) throw Refused{"a text field is too long"};
    if (in_.size() - at_ < n) throw Refused{"truncated"};
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  float Finite(const char* what) {
    const float v = Get<float>();
    if (!std::isfinite(v)) throw Refused{std::string(what) + " is not a number"};
    return v;
  }
  double FiniteDouble(const char* what) {
    const double v = Get<double>();
    if (!std::isfinite(v)) throw Refused{std::string(what) + " is not a number"};
    return v;
  }
  // Steering as the live input is: finite, within a stick and an axis; NaN reads as none.
  engine::Vec2 Steering() {
    engine::Vec2 v;
    v.x = Get<float>();
    v.y = Get<float>();
    // NaN is tested first because std::clamp would hand it back unchanged. Other values are pulled
    // to the nearest limit: 3.5 becomes 2 and minus infinity becomes -2.
    for (int i = 0; i < 2; ++i) v[i] = std::isnan(v[i]) ? 0.0f : std::clamp(v[i], -kMaxSteering, kMaxSteering);
    return v;
  }
  engine::Vec3 Vec3() {
    engine::Vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = Get<float>();
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(v[i])) v[i] = 0;
    return v;
  }
  engine::Quat Quat() {
    engine::Quat q;
    q.w = Get<float>();
    q.x = Get<float>();
    q.y = Get<float>();
    q.z = Get<float>();
    // A rotation as it was recorded; one far from unit length is made unit, a broken one none.
    const float length = glm::length(q);
    // This also keeps the division below away from zero. A length of 1.0005 is left exactly as
    // recorded, while a length of 2 is divided down to 1.
    if (!std::isfinite(length) || length < 1e-6f) return engine::Quat(1, 0, 0, 0);
    return std::abs(length - 1) > 1e-3f ? q / length : q;
  }
  std::size_t left() const { return in_.size() - at_; }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

// Writes the header, then the three list lengths, then the lists. A change to the order or to a
// type needs the same change in ReadFields and a new kFormatVersion, or files already written
// would be read with their values shifted.
std::string Fields(const Replay& r) {
  Writer w;
  const ReplayHeader& h = r.header;
  w.Text(h.gameVersion);
  w.Text(h.sceneName);
  w.Put(h.buildIndex);
  w.Put(h.sceneHash);
  w.Put(h.seed);
  w.Put(h.randomDraws);
  w.Put(h.time);
  w.Put(h.unscaledTime);
  w.Put(h.fixedAccumulator);
  w.Put(h.dateSeconds);
  w.Put(h.frameCount);
  w.Put(h.startFrameTime);
  w.Put(h.fixedDeltaTime);
  w.Put(h.skin);
  w.Put(static_cast<std::uint8_t>(h.result));
  w.Put(h.points);
  w.Put(h.levelTime);
  w.Put(h.recordedAt);
  w.Put(static_cast<std::uint32_t>(r.frames.size()));
  w.Put(static_cast<std::uint32_t>(r.ghost.size()));
  w.Put(static_cast<std::uint32_t>(r.checks.size()));
  // Each field in a run of its own: like values side by side compress best.
  for (const ReplayFrame& f : r.frames) w.Put(f.unscaledDeltaTime);
  for (const ReplayFrame& f : r.frames) w.Put(f.timeScale);
  for (const ReplayFrame& f : r.frames) w.Put(f.updateTimeScale);
  for (const ReplayFrame& f : r.frames) w.Vec2(f.steering[0]), w.Vec2(f.steering[1]);
  for (const ReplayFrame& f : r.frames) w.Put(f.reads);
  for (const ReplayFrame& f : r.frames) w.Put(f.randomDraws);
  for (const GhostSample& g : r.ghost) w.Put(g.time);
  for (const GhostSample& g : r.ghost) w.Vec3(g.position);
  for (const GhostSample& g : r.ghost) w.Quat(g.rotation);
  for (const StateCheck& c : r.checks) w.Put(c.frame), w.Put(c.checksum);
  return std::move(w.bytes());
}

Replay ReadFields(Reader& in) {
  Replay r;
  ReplayHeader& h = r.header;
  h.gameVersion = in.Text();
  h.sceneName = in.Text();
  h.buildIndex = in.Get<std::int32_t>();
  h.sceneHash = in.Get<std::uint64_t>();
  h.seed = in.Get<std::uint64_t>();
  h.randomDraws = in.Get<std::uint64_t>();
  // Playback skips this many draws in one go as the attempt begins, so the limit bounds that wait.
  if (h.randomDraws > kMaxRandomDraws) throw Refused{"too many random draws before the start"};
  h.time = in.FiniteDouble("the start time");
  h.unscaledTime = in.FiniteDouble("the start time");
  h.fixedAccumulator = in.FiniteDouble("the step remainder");
  h.dateSeconds = in.FiniteDouble("the start date");
  h.frameCount = in.Get<std::int64_t>();
  if (h.frameCount < 0) throw Refused{"a negative frame count"};
  h.startFrameTime = in.Finite("the first frame time");
  // Finite has already refused NaN, which would slip through comparisons written this way. The
  // small margin allows for rounding around the 1/3 s cap.
  if (h.startFrameTime < 0 || h.startFrameTime > 1.0f / 3.0f + 1e-6f) throw Refused{"the first frame time is out of range"};
  h.fixedDeltaTime = in.Finite("the physics step");
  if (!(h.fixedDeltaTime >= 0.001f && h.fixedDeltaTime <= 1.0f)) throw Refused{"the physics step is out of range"};
  if (h.fixedAccumulator < 0 || h.fixedAccumulator > 1) throw Refused{"the step remainder is out of range"};
  h.skin = in.Get<std::int32_t>();
  const auto result = in.Get<std::uint8_t>();
  if (result > 2) throw Refused{"an unknown result"};
  h.result = static_cast<ReplayResult>(result);
  h.points = in.Get<std::int32_t>();
  h.levelTime = in.FiniteDouble("the level time");
  h.recordedAt = in.FiniteDouble("the date");

  const std::size_t frames = in.Get<std::uint32_t>();
  const std::size_t ghosts = in.Get<std::uint32_t>();
  const std::size_t checks = in.Get<std::uint32_t>();
  if (frames > kMaxFrames) throw Refused{"more than " + std::to_string(kMaxFrames) + " frames"};
  if (ghosts != frames) throw Refused{"the ghost does not have one sample per frame"};
  if (checks > frames) throw Refused{"more checksums than frames"};
  // The counts are limited above, so these products cannot overflow. With 600 frames and 11
  // checks, 600 * 33 + 600 * 32 + 11 * 12 = 39132 bytes must remain, no more and no fewer. The
  // lists are given room only after this, so a false count cannot ask for memory that the data
  // does not back.
  if (in.left() != frames * kFrameBytes + ghosts * kGhostBytes + checks * kCheckBytes)
    throw Refused{"the lists do not have the sizes the file gives"};

  r.frames.resize(frames);
  r.ghost.resize(ghosts);
  r.checks.resize(checks);
  for (ReplayFrame& f : r.frames) {
    f.unscaledDeltaTime = in.Finite("a frame time");
    if (f.unscaledDeltaTime < 0 || f.unscaledDeltaTime > 1.0f / 3.0f + 1e-6f) throw Refused{"a frame time is out of range"};
  }
  for (ReplayFrame& f : r.frames) {
    f.timeScale = in.Finite("a time scale");
    if (f.timeScale < 0 || f.timeScale > kMaxTimeScale) throw Refused{"a time scale is out of range"};
  }
  for (ReplayFrame& f : r.frames) {
    f.updateTimeScale = in.Finite("a time scale");
    if (f.updateTimeScale < 0 || f.updateTimeScale > kMaxTimeScale) throw Refused{"a time scale is out of range"};
  }
  for (ReplayFrame& f : r.frames) f.steering[0] = in.Steering(), f.steering[1] = in.Steering();
  for (ReplayFrame& f : r.frames) {
    f.reads = in.Get<std::uint8_t>();
    if (f.reads > 2) throw Refused{"a frame reads the steering more than twice"};
  }
  std::uint32_t draws = 0;
  for (ReplayFrame& f : r.frames) {
    f.randomDraws = in.Get<std::uint32_t>();
    // The counts run from the start of the attempt, so they may stay level but not fall: 5, 5, 9
    // passes and 5, 4 does not.
    if (f.randomDraws < draws || f.randomDraws > kMaxRandomDraws) throw Refused{"the random draws go back or too far"};
    draws = f.randomDraws;
  }
  float time = 0;
  for (GhostSample& g : r.ghost) {
    g.time = in.Finite("a ghost time");
    // Starting from 0 also refuses a negative first time. Equal times are accepted, as the scaled
    // clock stands still on paused frames.
    if (g.time < time) throw Refused{"the ghost's clock goes back"};
    time = g.time;
  }
  for (GhostSample& g : r.ghost) g.position = in.Vec3();
  for (GhostSample& g : r.ghost) g.rotation = in.Quat();
  std::uint32_t last = 0;
  for (StateCheck& c : r.checks) {
    c.frame = in.Get<std::uint32_t>();
    c.checksum = in.Get<std::uint64_t>();
    // Frames must rise strictly, since playback walks the checks once, forwards. The first check
    // is exempt from the comparison because `last` starts at 0 and frame 0 is a valid place for
    // it: 0, 60, 120 passes, 60, 60 does not.
    if (c.frame >= frames || (&c != r.checks.data() && c.frame <= last)) throw Refused{"the checksums are out of order"};
    last = c.frame;
  }
  return r;
}

std::uint32_t Crc(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most a uInt at a time.
  for (std::size_t at = 0; at < bytes.size();) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), n);
    at += n;
  }
  return static_cast<std::uint32_t>(crc);
}

// Inflates exactly `size` bytes from `packed`; anything else is refused.
std::string Inflate(std::string_view packed, std::size_t size) {
  std::string out(size, '\0');
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw Refused{"cannot start decompressing"};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(size);
  // One call with Z_FINISH is enough because the output buffer already has its full size. Data
  // that would run past it ends in Z_BUF_ERROR with no room left, while input that stops early
  // ends with room to spare; the two messages below rest on that difference.
  const int status = inflate(&z, Z_FINISH);
  // Bytes left over after the end of the stream count as damage too.
  const bool whole = status == Z_STREAM_END && z.avail_in == 0 && z.total_out == size;
  inflateEnd(&z);
  if (status == Z_BUF_ERROR && z.avail_out == 0) throw Refused{"damaged: its data is longer than the file says"};
  if (!whole)
    throw Refused{status == Z_STREAM_END ? "damaged: its data does not end where the file says"
                                         : "damaged or cut short: its compressed data does not decode"};
  return out;
}

}  // namespace

std::uint64_t SceneHash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    // Without the cast, a byte of 0x80 or more could be sign-extended where char is signed and
    // change the upper bits of the hash, so the same file would hash differently between
    // platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string Encode(const Replay& replay) {
  const std::string fields = Fields(replay);
  // The worst-case size is reserved first; compress2 then sets packedSize to the bytes really used
  // and the string is cut to that.
  uLongf packedSize = compressBound(static_cast<uLong>(fields.size()));
  std::string out(kOuterBytes + packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data() + kOuterBytes), &packedSize,
            reinterpret_cast<const Bytef*>(fields.data()), static_cast<uLong>(fields.size()), Z_BEST_SPEED);
  out.resize(kOuterBytes + packedSize);
  Writer head;
  head.bytes().append(kMagic, sizeof kMagic);
  head.Put(kFormatVersion);
  head.Put(static_cast<std::uint32_t>(fields.size()));
  head.Put(Crc(fields));
  // The header goes into the 20 bytes left blank at the front, which spares a second copy of the
  // packed data.
  std::memcpy(out.data(), head.bytes().data(), kOuterBytes);
  return out;
}

LoadResult Decode(std::string_view bytes) {
  LoadResult result;
  try {
    if (bytes.size() > kMaxFileBytes) throw Refused{"larger than 64 MB"};
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
      throw Refused{bytes.size() < sizeof kMagic ? "truncated" : "not a replay file"};
    Reader head(bytes.substr(sizeof kMagic));
    const auto version = head.Get<std::uint32_t>();
    if (version > kFormatVersion)
      throw Refused{"made by a newer game (replay format " + std::to_string(version) + "; this one reads " +
                    std::to_string(kFormatVersion) + ")"};
    if (version != kFormatVersion) throw Refused{"an unknown replay format " + std::to_string(version)};
    const std::size_t size = head.Get<std::uint32_t>();
    const auto crc = head.Get<std::uint32_t>();
    if (size > kMaxInflatedBytes) throw Refused{"its data would take more than 256 MB"};
    // zlib packs at most about 1032 bytes into one: a larger size is a lie, not worth making room for.
    if (size > (bytes.size() - kOuterBytes) * 1032 + 64) throw Refused{"its data would be larger than it can hold"};
    const std::string fields = Inflate(bytes.substr(kOuterBytes), size);
    // A match only shows that the data is what was packed, not that its values make sense, so
    // ReadFields still tests their ranges.
    if (Crc(fields) != crc) throw Refused{"damaged (its checksum does not match)"};
    Reader in(fields);
    // Set only once everything has been read; a refusal at any earlier point leaves the replay
    // empty and the result false.
    result.replay = ReadFields(in);
  } catch (const Refused& refused) {
    result.error = refused.why;
  } catch (const std::bad_alloc&) {
    result.error = "too large to read";
  }
  return result;
}

LoadResult Load(const std::filesystem::path& path) {
  std::string bytes;
  try {
    // The limit is passed on to the read itself, and Decode tests it again for callers that bring
    // their own bytes.
    bytes = engine::ReadRegularFile(path, kMaxFileBytes);
  } catch (const engine::FileReadError& e) {
    LoadResult result;
    result.error = e.what();
    return result;
  }
  return Decode(bytes);
}

bool Save(const std::filesystem::path& path, const Replay& replay, std::string* problem) {
  return engine::WriteFileAtomically(path, Encode(replay), problem);
}

}  // namespace Replays
