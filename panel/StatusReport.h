#pragma once
#include <array>
#include <string>
#include <string_view>

#include "elevator/CarState.h"
#include "elevator/Module1.h"
#include "engine/Types.h"

class PanelControls;

// A number as the status report shows it: a space before zero or positive values, "-" before
// negative ones, a full stop whatever the locale, at most seven significant digits.
std::string NumberText(Single value);
std::string NumberText(Integer value);

// The report's labels, in its order; each is followed at once by its value.
inline constexpr std::array<std::string_view, 7> kStatusReportLabels = {
    "ElevatorEnable=",      "ElevatorDirection=", "Floor=", "Current Location+",
    "Distance to Travel=", "Destination=",       "Rate="};

// The seven lines, "\r\n" between them and none after the last.
std::string StatusReportText(const CarState& car, const Module1& m);
// Writes the report into the panel's text box.
void UpdateStatusReport(const CarState& car, const Module1& m, PanelControls& panel);
