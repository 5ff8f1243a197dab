#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/FrameObserver.h"
#include "engine/Vector3.h"

// The seven values of a status report text, as it wrote them after their labels.
std::array<std::string, 7> StatusReportValues(const std::string& report);

// The shortest text that reads back as the same float.
std::string ShortestText(float value);

// One line of the runner's output: the frame, the seven report values, the car group's Y and
// the camera's X, Y, Z, separated by tabs, ending in a line feed.
void AppendFrameLine(std::string& out, std::int64_t frame, const std::string& report,
                     float carY, const Vector3& camera);
void AppendFrameLine(std::string& out, const FrameResult& result);

// The names of those columns, tab-separated, ending in a line feed.
const std::string& FrameLineHeader();

// Writes one frame line a frame to a stream, flushed at once, so that whatever ends the
// program the lines of every frame that ran are there.
class FrameTrace : public FrameObserver {
 public:
  explicit FrameTrace(std::ostream& out) : out_(out) {}
  void FrameEnds(const FrameResult& result) override;
  bool Good() const;

 private:
  std::ostream& out_;
  std::string line_;
};
