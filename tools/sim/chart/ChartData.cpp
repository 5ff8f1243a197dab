#include "tools/sim/chart/ChartData.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <type_traits>

#include "app/session/FrameTrace.h"
#include "elevator/CarState.h"
#include "elevator/FloorArithmetic.h"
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

void ChartRange::Join(const ChartRange& later) {
  low = std::min(low, later.low);
  high = std::max(high, later.high);
  last = later.last;
}

namespace {
// `later` after `range`, either of them maybe missing.
void JoinInOrder(std::optional<ChartRange>& range, const std::optional<ChartRange>& later) {
  if (!later) return;
  if (range)
    range->Join(*later);
  else
    range = later;
}
}  // namespace

void ChartSeries::Join(const ChartSeries& later) {
  if (whole && later.whole) {
    head->Join(*later.head);
    return;
  }
  if (whole) {
    // This stretch continues into the later one's first run.
    JoinInOrder(head, later.head);
    middle = later.middle;
    tail = later.tail;
    whole = false;
    return;
  }
  if (later.whole) {
    JoinInOrder(tail, later.head);
    return;
  }
  // A gap on each side: this one's last run and the later one's first meet and lie between gaps.
  std::optional<ChartRange> between = tail;
  JoinInOrder(between, later.head);
  JoinInOrder(middle, between);
  JoinInOrder(middle, later.middle);
  tail = later.tail;
}

ChartPhase ChartSpan::Phase() const {
  std::size_t most = 0;
  for (std::size_t i = 1; i < phaseFrames.size(); ++i)
    if (phaseFrames[i] > phaseFrames[most]) most = i;
  return static_cast<ChartPhase>(most);
}

void ChartSpan::Join(const ChartSpan& later) {
  last = later.last;
  height.Join(later.height);
  speed.Join(later.speed);
  floor.Join(later.floor);
  target.Join(later.target);
  brakingReference.Join(later.brakingReference);
  for (std::size_t i = 0; i < phaseFrames.size(); ++i) phaseFrames[i] += later.phaseFrames[i];
}

void ChartReducer::Add(const ChartSpan& frame) {
  if (!spans_.empty() && frame.first - spans_.back().first < width_) {
    spans_.back().Join(frame);
    return;
  }
  spans_.push_back(frame);
  if (spans_.size() <= kMaxChartSpans) return;
  // Neighbours in pairs: spans stay aligned on multiples of the new width from the first frame.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < spans_.size(); i += 2) {
    ChartSpan joined = spans_[i];
    if (i + 1 < spans_.size()) joined.Join(spans_[i + 1]);
    spans_[kept++] = joined;
  }
  spans_.resize(kept);
  width_ *= 2;
}

void ChartCollector::FrameBegins(std::int64_t, const KeyboardState&) {
  requestAtStart_ = state_.GotoFloor;
  directionAtStart_ = car_.ElevatorDirection;
  levelingAtStart_ = state_.LevelingActive != 0;
}

void ChartCollector::EndTrip() {
  ++tripCount_;
  if (trips_.size() < kKeptChartTrips) trips_.push_back(*trip_);
  trip_.reset();
}

void ChartCollector::FrameEnds(const FrameResult& result) {
  const std::array<std::string, 7> values = StatusReportValues(result.report);
  const float speed = ReportNumber<float>(values[0]);
  const int direction = ReportNumber<int>(values[1]);
  std::optional<float> target;
  // The request's height as the elevator works it out.
  if (requestAtStart_ != 0) target = static_cast<float>(TargetHeight(requestAtStart_));
  // The creep ran in this frame if the flag stood after its arrival test; an arrival clears
  // it, and that frame still belongs to the leveling.
  const bool leveling = state_.LevelingActive != 0 || levelingAtStart_;
  const ChartPhase phase = PhaseOf(speed, direction, leveling);

  const bool arrived = requestAtStart_ != 0 && state_.GotoFloor == 0;
  // The trip start is the one thing that turns a direction of 0 into another with a request
  // pending (the direction keys aside, which the keys' own frames would show as well).
  const bool tripStart = directionAtStart_ == 0 && direction != 0 && target;
  if (tripStart && trip_) EndTrip();
  if (tripStart) trip_ = ChartTrip{result.frame, result.frame, false, *target};

  ChartSpan frame;
  frame.first = frame.last = result.frame;
  frame.height = ChartRange::Of(result.carY);
  frame.speed = ChartRange::Of(speed);
  frame.floor = ChartRange::Of(static_cast<float>(ReportNumber<int>(values[2])));
  // The braking reference is the trip's own only from its first run step on, after that
  // frame's report.
  if (trip_ && target) frame.target = ChartSeries::Of(*target);
  if (trip_ && !tripStart) frame.brakingReference = ChartSeries::Of(ReportNumber<float>(values[5]));
  frame.phaseFrames[static_cast<std::size_t>(phase)] = 1;
  reducer_.Add(frame);
  ++frames_;

  if (trip_) {
    trip_->last = result.frame;
    if (arrived || phase == ChartPhase::Idle) {
      trip_->arrived = arrived;
      EndTrip();
    }
  }
}

ChartData ChartCollector::Data() const {
  ChartData data{reducer_.Spans(), frames_, trips_, tripCount_};
  if (trip_) {
    ++data.tripCount;
    if (data.trips.size() < kKeptChartTrips) data.trips.push_back(*trip_);
  }
  return data;
}
