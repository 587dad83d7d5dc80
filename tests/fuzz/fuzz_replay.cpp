// The replay reader: any bytes give a replay or one line, never a crash, and a replay read
// is written back and read again unchanged.

#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "game/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Replays::LoadResult first = Replays::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!first) {
    if (first.error.empty() || first.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const std::string again = Replays::Encode(*first.replay);
  const Replays::LoadResult second = Replays::Decode(again);
  if (!second || Replays::Encode(*second.replay) != again) std::abort();
  return 0;
}
