#include "panel/StatusReport.h"

#include "panel/PanelControls.h"

// Placeholder until the status report lands.
std::string NumberText(Single) { return {}; }
std::string NumberText(Integer) { return {}; }
std::string StatusReportText(const CarState&, const Module1&) { return {}; }
void UpdateStatusReport(const CarState& car, const Module1& m, PanelControls& panel) {
  panel.SetText1(StatusReportText(car, m));
}
