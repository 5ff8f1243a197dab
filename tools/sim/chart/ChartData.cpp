#include "tools/sim/chart/ChartData.h"

#include <charconv>
#include <string>
#include <type_traits>

#include "app/session/FrameTrace.h"
#include "elevator/CarState.h"
#include "elevator/SharedElevatorState.h"
#include "numbers/FloatChars.h"

namespace {
// A report value as the panel shows it: a sign column, then the number.
template <typename T>
T ReportNumber(const std::string& text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == ' ') ++first;
  T value{};
  if constexpr (std::is_same_v<T, float>)
    FloatFromChars(first, last, value);
  else
    std::from_chars(first, last, value);
  return value;
}
}  // namespace

ChartPhase PhaseOf(float speed, int direction, bool leveling) {
  if (direction == 1) return speed >= 0 ? ChartPhase::Run : ChartPhase::Braking;
  if (direction == -1) return speed <= 0 ? ChartPhase::Run : ChartPhase::Braking;
  return leveling ? ChartPhase::Leveling : ChartPhase::Idle;
}

void ChartCollector::FrameBegins(std::int64_t, const KeyboardState&) {
  requestAtStart_ = state_.GotoFloor;
  directionAtStart_ = car_.ElevatorDirection;
  levelingAtStart_ = state_.LevelingActive != 0;
}

void ChartCollector::FrameEnds(const FrameResult& result) {
  const std::array<std::string, 7> values = StatusReportValues(result.report);
  ChartFrame f;
  f.frame = result.frame;
  f.height = result.carY;
  f.speed = ReportNumber<float>(values[0]);
  f.direction = ReportNumber<int>(values[1]);
  f.floor = ReportNumber<int>(values[2]);
  f.brakingReference = ReportNumber<float>(values[5]);
  if (requestAtStart_ != 0) f.target = static_cast<float>(requestAtStart_ * 25 + 25);
  // The creep ran in this frame if the flag stood after its arrival test; an arrival clears
  // it, and that frame still belongs to the leveling.
  const bool leveling = state_.LevelingActive != 0 || levelingAtStart_;
  f.phase = PhaseOf(f.speed, f.direction, leveling);
  data_.frames.push_back(f);

  const bool arrived = requestAtStart_ != 0 && state_.GotoFloor == 0;
  // The trip start is the one thing that turns a direction of 0 into another with a request
  // pending (the direction keys aside, which the keys' own frames would show as well).
  const bool tripStart = directionAtStart_ == 0 && f.direction != 0 && f.target;
  if (tripStart && trip_) {
    data_.trips.push_back(*trip_);
    trip_.reset();
  }
  if (tripStart) trip_ = ChartTrip{f.frame, f.frame, false};
  if (trip_) {
    trip_->last = f.frame;
    if (arrived || f.phase == ChartPhase::Idle) {
      trip_->arrived = arrived;
      data_.trips.push_back(*trip_);
      trip_.reset();
    }
  }
}

ChartData ChartCollector::Data() const {
  ChartData data = data_;
  if (trip_) data.trips.push_back(*trip_);
  return data;
}
