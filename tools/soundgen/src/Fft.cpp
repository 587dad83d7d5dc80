/*
 * Turns a buffer of complex samples into its spectrum in place: the samples are first put in
 * bit-reversed order, then merged by passes of butterflies over ever longer blocks.
 */
#include "Fft.h"

#include "Signal.h"

#include <utility>

namespace soundgen {

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // j counts with its bits reversed, so with n = 8 index 1 trades places with 4; the test i < j
    // swaps each pair only once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -kTwoPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

} // namespace soundgen
