// The chart for a build without Qt, whose painter draws it.
#include "tools/sim/chart/ChartWriter.h"

bool WriteChart(const ChartData&, const std::string&, const std::string&, std::string& error) {
  error = "chart is not available in this build: it is drawn with Qt, and this build has none";
  return false;
}
