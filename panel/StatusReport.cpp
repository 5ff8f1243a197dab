#include "panel/StatusReport.h"

#include <charconv>

#include "elevator/FloorArithmetic.h"
#include "numbers/FloatChars.h"
#include "panel/PanelControls.h"

namespace {
// Sign column: a space before zero or positive values; to_chars already writes the "-".
std::string WithSignColumn(const char* first, const char* last) {
  std::string text;
  text.reserve(static_cast<std::size_t>(last - first) + 1);
  if (first == last || *first != '-') text.push_back(' ');
  text.append(first, last);
  return text;
}
}  // namespace

// The conversion is locale-free, so the full stop holds whatever the user's settings. The general
// form with precision 7 rounds to seven significant digits, drops trailing zeros and the
// decimal point of whole values, and switches to exponent form ("1e-05", "1.234568e+07")
// below 1e-4 and from 1e7 on in magnitude.
std::string NumberText(float value) {
  // Negative zero is zero and shows as one: " 0".
  if (value == 0.0f) return " 0";
  char buffer[32];
  const auto result =
      FloatToChars(buffer, buffer + sizeof buffer, value, 7);
  return WithSignColumn(buffer, result.ptr);
}

std::string NumberText(std::int16_t value) {
  char buffer[8];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return WithSignColumn(buffer, result.ptr);
}

std::string StatusReportText(const CarState& car, const SharedElevatorState& shared) {
  const std::string values[] = {
      NumberText(car.ElevatorEnable), NumberText(car.ElevatorDirection),
      NumberText(shared.CurrentFloor),     NumberText(car.CurrentLocation),
      NumberText(shared.DistanceToTravel), NumberText(shared.Destination),
      NumberText(RateOf(car.ElevatorEnable))};
  std::string text;
  text.reserve(160);
  for (std::size_t i = 0; i < kStatusReportLabels.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += kStatusReportLabels[i];
    text += values[i];
  }
  return text;
}

std::string UpdateStatusReport(const CarState& car, const SharedElevatorState& shared,
                               PanelControls& panel) {
  std::string text = StatusReportText(car, shared);
  panel.SetStatusText(text);
  return text;
}
