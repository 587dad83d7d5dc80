#pragma once
// Counts heap allocations made by the benchmark process.

#include <cstdint>

namespace bench {
std::uint64_t Allocations();
}
