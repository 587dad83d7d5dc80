#pragma once
// The one entry point every fuzz target defines. Built with clang's libFuzzer it is driven by
// the fuzzer; in the ordinary build ReplayMain.cpp feeds it each file of the target's corpus,
// so the seeds and the reproducers run as tests.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
