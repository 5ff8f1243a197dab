#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "elevator/CarState.h"
#include "elevator/SharedElevatorState.h"

class PanelControls;

// A number as the status report shows it: a space before zero or positive values, "-" before
// negative ones, a full stop whatever the locale, at most seven significant digits.
std::string NumberText(float value);
std::string NumberText(std::int16_t value);

// The report's labels, in its order; each is followed at once by its value. The fourth ends in
// a plus sign where the others end in an equals sign: that is the label users know.
inline constexpr std::array<std::string_view, 7> kStatusReportLabels = {
    "ElevatorEnable=",      "ElevatorDirection=", "Floor=", "Current Location+",
    "Distance to Travel=", "Destination=",       "Rate="};

// The seven lines, "\r\n" between them and none after the last.
std::string StatusReportText(const CarState& car, const SharedElevatorState& shared);
// Writes the report into the panel's text box, and returns it.
std::string UpdateStatusReport(const CarState& car, const SharedElevatorState& shared,
                               PanelControls& panel);
