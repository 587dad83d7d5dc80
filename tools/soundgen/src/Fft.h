#pragma once
// In-place radix-2 FFT; the size must be a power of two.
#include <complex>
#include <vector>

namespace soundgen {

void Fft(std::vector<std::complex<double>>& a);

} // namespace soundgen
