#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "app/FrameObserver.h"

struct CarState;
struct SharedElevatorState;

// What the motion stage does in a frame, by the phase table: a run (accelerating or at top
// speed), braking, the leveling creep alone, or nothing.
enum class ChartPhase { Idle, Run, Braking, Leveling };

// One frame of a chart, in the runner's values.
struct ChartFrame {
  std::int64_t frame = 0;
  float height = 0;                // the car's height after the frame (the runner's car Y)
  float speed = 0;                 // ElevatorEnable as the frame's report shows it
  int direction = 0;               // ElevatorDirection as reported
  int floor = 0;                   // the floor index as reported
  float brakingReference = 0;      // Destination as reported
  std::optional<float> target;     // the requested floor's height, while a request is pending
  ChartPhase phase = ChartPhase::Idle;
};

// A trip: from its trip start to the frame the car arrives, the next trip starts, or the run
// ends.
struct ChartTrip {
  std::int64_t first = 0;
  std::int64_t last = 0;
  bool arrived = false;
};

struct ChartData {
  std::vector<ChartFrame> frames;
  std::vector<ChartTrip> trips;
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
  const CarState& car_;
  const SharedElevatorState& state_;
  ChartData data_;
  std::int16_t requestAtStart_ = 0;
  int directionAtStart_ = 0;
  bool levelingAtStart_ = false;
  std::optional<ChartTrip> trip_;
};

// The phase that a report's speed and direction select (the leveling creep aside).
ChartPhase PhaseOf(float speed, int direction, bool leveling);
