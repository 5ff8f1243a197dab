/*
 * Chooses axis steps from the span divided by the wanted tick count, so the real number of ticks
 * can differ from it.
 */
#include "tools/sim/chart/qt/ChartAxes.h"

#include <algorithm>
#include <cmath>

namespace {
double NiceStep(double span, int count) {
  const double raw = span / std::max(count, 1);
  // A span of 100 with 6 steps gives raw 16.7 and power 10, so the step is 20.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power) return m * power;
  return 10.0 * power;
}
}  // namespace

std::vector<double> NiceTicks(double low, double high, int count) {
  std::vector<double> ticks;
  if (!(high > low)) return {low};
  const double step = NiceStep(high - low, count);
  // The small tolerance keeps a last tick that summing pushed just past `high`.
  for (double v = std::ceil(low / step) * step; v <= high + step * 1e-9; v += step)
    ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
  return ticks;
}

void WidenToTicks(double& low, double& high, int count) {
  if (!(high > low)) {
    const double pad = std::max(1.0, std::abs(low) * 0.1);
    low -= pad;
    high += pad;
  }
  const double step = NiceStep(high - low, count);
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
}
