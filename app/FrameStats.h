#pragma once
// Wall time per frame, for the report: counts in bins 0.1 % wide, so that a run of any length
// holds the same few kilobytes (a list of every frame's time grew with the run).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace app {

class FrameStats {
 public:
  FrameStats() : counts_(kBins, 0) {}
  void Add(double milliseconds) {
    ++counts_[Bin(milliseconds)];
    ++total_;
    max_ = std::max(max_, milliseconds);
  }
  double Median() const { return Percentile(0.5); }
  double P95() const { return Percentile(0.95); }
  double Max() const { return max_; }

 private:
  static constexpr double kLowest = 1e-3;  // ms; shorter frames count as this
  static constexpr double kStep = 1.001;   // each bin 0.1 % wider than the last
  static constexpr std::size_t kBins = 18500;  // up to about 100 s

  static std::size_t Bin(double ms) {
    if (!(ms > kLowest)) return 0;
    const double bin = std::log(ms / kLowest) / std::log(kStep);
    return std::min(static_cast<std::size_t>(bin), kBins - 1);
  }
  // The k-th frame of the run's times in order, k rounded as for a list of them.
  double Percentile(double p) const {
    if (total_ == 0) return 0;
    const auto k = static_cast<std::uint64_t>(p * static_cast<double>(total_ - 1) + 0.5);
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBins; ++i) {
      seen += counts_[i];
      if (seen > k) return std::min(max_, kLowest * std::pow(kStep, static_cast<double>(i) + 0.5));
    }
    return max_;
  }

  std::vector<std::uint32_t> counts_;
  std::uint64_t total_ = 0;
  double max_ = 0;
};

}  // namespace app
