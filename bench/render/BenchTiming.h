#pragma once
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

// The clock and the order statistics that the benchmark's figures are made of.

inline double WallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The CPU time of the whole process, every thread of the rasteriser's included: what a frame
// costs, less the time the machine's other load kept its threads waiting.
inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The q-quantile with linear interpolation between the two nearest samples; 0 for none.
inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double pos = q * double(v.size() - 1);
  const std::size_t i = std::size_t(pos);
  const double f = pos - double(i);
  return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}
inline double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }
// The least sample; 0 for none.
inline double Least(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
