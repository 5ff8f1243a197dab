#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/FrameObserver.h"

struct CarState;
struct SharedElevatorState;

// What the motion stage does in a frame, by the phase table: a run (accelerating or at top
// speed), braking, the leveling creep alone, or nothing.
enum class ChartPhase { Idle, Run, Braking, Leveling };

// A value's first, lowest, highest and last over a stretch of frames: all of it that a line
// drawn through one value a frame shows within one pixel column.
struct ChartRange {
  float first = 0, low = 0, high = 0, last = 0;
  static ChartRange Of(float value) { return {value, value, value, value}; }
  // `later` follows this stretch.
  void Join(const ChartRange& later);
};

// A value that only some frames have, over a stretch of frames: the frames that have it make
// runs between the frames that do not. Kept are the run that starts with the stretch, the one
// that ends it, and the rest together, so that a line drawn through it breaks where it breaks.
struct ChartSeries {
  bool whole = false;                // every frame has it: `head` holds it all
  std::optional<ChartRange> head;    // from the stretch's first frame to the first without it
  std::optional<ChartRange> middle;  // the runs that touch neither end, together
  std::optional<ChartRange> tail;    // from the last frame without it to the stretch's end
  static ChartSeries Of(float value) { return {true, ChartRange::Of(value), {}, {}}; }
  static ChartSeries None() { return {}; }
  void Join(const ChartSeries& later);
};

// Consecutive frames, one frame while the run is short, with what the chart draws of them, in
// the runner's values.
struct ChartSpan {
  std::int64_t first = 0, last = 0;  // the frames, numbered as the runner numbers them
  ChartRange height;                 // the car's height after each frame (the runner's car Y)
  ChartRange speed;                  // ElevatorEnable as each frame's report shows it
  ChartRange floor;                  // the floor index as reported
  // The requested floor's height, over the frames of a trip; the braking reference
  // (Destination as reported) over a trip's frames after its first, when it is the trip's own.
  ChartSeries target, brakingReference;
  std::array<std::int64_t, 4> phaseFrames{};  // how many frames are in each phase

  // The phase most of its frames are in (the earlier phase of the enum on a tie).
  ChartPhase Phase() const;
  // `later` follows this span.
  void Join(const ChartSpan& later);
};

// A trip: from its trip start to the frame the car arrives, the next trip starts, or the run
// ends.
struct ChartTrip {
  std::int64_t first = 0;
  std::int64_t last = 0;
  bool arrived = false;
  float target = 0;  // the requested floor's height
};

// At most this many spans are kept: a run of up to that many frames is kept frame by frame,
// a longer one in spans of a power of two frames each (the last one maybe shorter), between
// half that many and that many of them, so that a chart of any length takes the same memory.
// It is far more than the chart's pixel columns.
inline constexpr std::size_t kMaxChartSpans = 8192;
// The trips kept one by one; the chart names the trips only when there are no more than 12.
inline constexpr std::size_t kKeptChartTrips = 13;

struct ChartData {
  std::vector<ChartSpan> spans;   // in frame order, one after the other
  std::int64_t frames = 0;        // how many frames ran
  std::vector<ChartTrip> trips;   // the first kKeptChartTrips trips
  std::int64_t tripCount = 0;     // all of them
};

// Adds frames to spans, halving the number of spans by joining neighbours whenever there are
// more than kMaxChartSpans.
class ChartReducer {
 public:
  void Add(const ChartSpan& frame);
  const std::vector<ChartSpan>& Spans() const { return spans_; }
  std::int64_t Width() const { return width_; }  // frames per span

 private:
  std::vector<ChartSpan> spans_;
  std::int64_t width_ = 1;
};

// Gathers a chart's data from the frame loop as it runs, from each frame's status report and
// the request and leveling flag around it.
class ChartCollector : public FrameObserver {
 public:
  ChartCollector(const CarState& car, const SharedElevatorState& state) : car_(car), state_(state) {}
  void FrameBegins(std::int64_t frame, const KeyboardState& keys) override;
  void FrameEnds(const FrameResult& result) override;
  // The data so far; an unfinished trip ends at the last frame.
  ChartData Data() const;

 private:
  void EndTrip();

  const CarState& car_;
  const SharedElevatorState& state_;
  ChartReducer reducer_;
  std::int64_t frames_ = 0;
  std::vector<ChartTrip> trips_;
  std::int64_t tripCount_ = 0;
  std::int16_t requestAtStart_ = 0;
  int directionAtStart_ = 0;
  bool levelingAtStart_ = false;
  std::optional<ChartTrip> trip_;
};

// The phase that a report's speed and direction select (the leveling creep aside).
ChartPhase PhaseOf(float speed, int direction, bool leveling);
