#pragma once
// UTF-8 text to UTF-16 little-endian bytes (no byte-order mark) and back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace System {

// Throws SaveFormatError on text that is not valid UTF-8.
std::vector<std::uint8_t> EncodeUtf16Le(std::string_view text);
// Throws SaveFormatError on an odd byte count or an unpaired surrogate.
std::string DecodeUtf16Le(const std::vector<std::uint8_t>& bytes);

}  // namespace System
