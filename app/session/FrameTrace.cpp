/*
 * Turns a frame's result into one tab-separated line and sends it to a stream. FrameEnds builds
 * the line through the two AppendFrameLine overloads, and StatusReportValues cuts the report text
 * into the seven values that stand between the frame number and the four coordinates. A report
 * without an expected label throws a RuntimeError instead of giving shifted columns.
 */
#include "app/session/FrameTrace.h"

#include <charconv>
#include <ostream>
#include <string_view>

#include "engine/RuntimeError.h"
#include "numbers/FloatChars.h"
#include "panel/StatusReport.h"

std::array<std::string, 7> StatusReportValues(const std::string& report) {
  std::array<std::string, 7> values;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The first six values end at their line break; the seventh takes all the rest of the report.
    const std::size_t end = i + 1 < values.size() ? report.find("\r\n", begin) : report.size();
    const std::string_view label = kStatusReportLabels[i];
    if (end == std::string::npos || report.compare(begin, label.size(), label) != 0)
      throw RuntimeError("status report line " + std::to_string(i + 1) + " is not \"" +
                         std::string(label) + "...\"");
    values[i] = report.substr(begin + label.size(), end - begin - label.size());
    begin = end + 2;
  }
  return values;
}

std::string ShortestText(float value) {
  char buffer[32];
  const auto result = FloatToChars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void AppendFrameLine(std::string& out, std::int64_t frame, const std::string& report,
                     float carY, const Vector3& camera) {
  char buffer[32];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, frame).ptr);
  for (const std::string& value : StatusReportValues(report)) {
    out += '\t';
    out += value;
  }
  for (float value : {carY, camera.X, camera.Y, camera.Z}) {
    out += '\t';
    out.append(buffer, FloatToChars(buffer, buffer + sizeof buffer, value).ptr);
  }
  out += '\n';
}

void AppendFrameLine(std::string& out, const FrameResult& result) {
  AppendFrameLine(out, result.frame, result.report, result.carY, result.camera);
}

const std::string& FrameLineHeader() {
  // The names must stay in the order AppendFrameLine writes its columns: 1 + 7 + 4 = 12.
  static const std::string header =
      "frame\tElevatorEnable\tElevatorDirection\tFloor\tCurrentLocation\tDistanceToTravel\t"
      "Destination\tRate\tCarY\tCameraX\tCameraY\tCameraZ\n";
  return header;
}

void FrameTrace::FrameEnds(const FrameResult& result) {
  // Cleared first because a report that throws leaves a partial line here; the stream gets none of
  // it, since the write comes after.
  line_.clear();
  AppendFrameLine(line_, result);
  out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  out_.flush();
}

bool FrameTrace::Good() const { return static_cast<bool>(out_); }
