#pragma once
// Wall time per frame, for the report.

#include <algorithm>
#include <vector>

namespace app {

class FrameStats {
 public:
  void Add(double milliseconds) { samples_.push_back(milliseconds); }
  // Room for n frames, so that adding them allocates nothing more.
  void Reserve(std::size_t n) { samples_.reserve(n); }
  double Median() const { return Percentile(0.5); }
  double P95() const { return Percentile(0.95); }
  double Max() const { return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end()); }

 private:
  double Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(k), sorted.end());
    return sorted[k];
  }
  std::vector<double> samples_;
};

}  // namespace app
