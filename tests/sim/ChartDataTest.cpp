// The chart's data is the runner's values: each frame's height, speed value, floor index and
// braking reference as `run` prints them, and the phases and trips that those values show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sim/chart/ChartData.h"
#include "tools/sim/chart/ChartWriter.h"
#include "tools/sim/Commands.h"
#include "tools/sim/Simulation.h"

namespace {

// Four go requests make four trips; the one at frame 750 comes while the trip to 40 is still under
// way. The close-view at 1300 ends the run, so no frame limit is needed.
constexpr const char* kTrips = "1 go 10\n230 go 2\n420 go 40\n700 sync 0\n750 go 1\n1300 close-view\n";

ChartData Collect(const std::string& text) {
  std::istringstream in(text);
  Simulation sim(ParseScript(in));
  ChartCollector collector(sim.Program().Car, sim.State());
  sim.Program().AddObserver(collector);
  sim.Run();
  return collector.Data();
}

// Sends a script through the command itself, so that its printed text can be set against the
// collector's data. Each line is split at its tabs, and a field keeps its leading blank.
std::vector<std::vector<std::string>> RunLines(const std::string& text) {
  const std::string path = testing::TempDir() + "ascentor_chart_script.txt";
  // The unnamed stream is destroyed at the semicolon, which flushes and closes the file before
  // RunCommand opens it.
  std::ofstream(path) << text;
  std::ostringstream out, err;
  EXPECT_EQ(RunCommand({path}, out, err), 0) << err.str();
  std::remove(path.c_str());
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream f(line);
    for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
    lines.push_back(fields);
  }
  return lines;
}

// from_chars accepts no leading blank, so one is skipped first: " 0.25" is read from its 0, "-1"
// from its sign. Text without a number gives zero, not an error.
template <typename T>
T Read(const std::string& text) {
  const char* first = text.data() + (!text.empty() && text[0] == ' ' ? 1 : 0);
  T value{};
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

// A short run is kept frame by frame, so that its chart is drawn from every frame.
TEST(ChartData, EveryFrameOfAShortRunHoldsTheRunnersValues) {
  const ChartData data = Collect(kTrips);
  const auto lines = RunLines(kTrips);
  ASSERT_EQ(data.spans.size(), lines.size());
  EXPECT_EQ(data.frames, static_cast<std::int64_t>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ChartSpan& f = data.spans[i];
    SCOPED_TRACE("frame " + lines[i][0]);
    EXPECT_EQ(f.first, Read<std::int64_t>(lines[i][0]));
    EXPECT_EQ(f.last, f.first);
    EXPECT_EQ(f.speed.low, Read<float>(lines[i][1]));
    EXPECT_EQ(f.floor.low, Read<int>(lines[i][3]));
    EXPECT_EQ(f.height.low, Read<float>(lines[i][8]));  // the shortest text reads back exactly
    for (const ChartRange& r : {f.speed, f.floor, f.height}) {
      EXPECT_EQ(r.first, r.low);
      EXPECT_EQ(r.high, r.low);
      EXPECT_EQ(r.last, r.low);
    }
    if (f.brakingReference.whole) {
      EXPECT_EQ(f.brakingReference.head->first, Read<float>(lines[i][6]));
    }
    // The phase is the one the printed speed and direction select.
    const int direction = Read<int>(lines[i][2]);
    if (direction != 0) {
      EXPECT_EQ(f.Phase(), PhaseOf(f.speed.low, direction, false));
    }
  }
}

TEST(ChartData, ATripToStoreyTenHasItsDocumentedPhases) {
  // "Go" in frame 1's event step: the trip's frame t is loop frame t + 1. It runs (the
  // braking test fires in its frame 92, which chains into the first braking step), brakes to
  // speed 0 in frame 151, and creeps level until it arrives in frame 180.
  const ChartData data = Collect("1 go 10\n300 close-view\n");
  ASSERT_FALSE(data.trips.empty());
  const ChartTrip& trip = data.trips.front();
  EXPECT_EQ(trip.first, 2);
  EXPECT_EQ(trip.last, 181);
  EXPECT_TRUE(trip.arrived);
  const auto phase = [&](std::int64_t tripFrame) { return data.spans.at(tripFrame).Phase(); };
  EXPECT_EQ(phase(1), ChartPhase::Run);
  EXPECT_EQ(phase(92), ChartPhase::Run);
  EXPECT_EQ(phase(93), ChartPhase::Braking);
  EXPECT_EQ(phase(151), ChartPhase::Braking);
  EXPECT_EQ(phase(152), ChartPhase::Leveling);
  EXPECT_EQ(phase(180), ChartPhase::Leveling);
  EXPECT_EQ(phase(181), ChartPhase::Idle);
  EXPECT_EQ(data.spans.at(1).target.head->first, 275.0f);
  EXPECT_FALSE(data.spans.at(1).brakingReference.head);  // the trip's first frame
  EXPECT_EQ(data.spans.at(50).brakingReference.head->first, 240.0f);
  EXPECT_FALSE(data.spans.at(181).target.head.has_value());
  EXPECT_EQ(trip.target, 275.0f);
}

TEST(ChartData, ANewRequestDuringARunStartsItsOwnTripOnceTheCarStops) {
  const ChartData data = Collect(kTrips);
  ASSERT_EQ(data.trips.size(), 4u);
  EXPECT_EQ(data.tripCount, 4);
  EXPECT_TRUE(data.trips[0].arrived);
  EXPECT_TRUE(data.trips[1].arrived);
  EXPECT_FALSE(data.trips[2].arrived);  // to 40, overtaken by the request for the lobby
  EXPECT_TRUE(data.trips[3].arrived);
  EXPECT_EQ(data.trips[3].first, data.trips[2].last + 1);
}

TEST(ChartData, DirectionKeysWithoutARequestMakeNoTrip) {
  const ChartData data = Collect("1 keys Digit1\n200 keys Digit2\n400 close-view\n");
  EXPECT_TRUE(data.trips.empty());
  EXPECT_EQ(data.spans.at(100).Phase(), ChartPhase::Run);
  EXPECT_EQ(data.spans.at(230).Phase(), ChartPhase::Braking);
  EXPECT_EQ(data.spans.at(300).Phase(), ChartPhase::Idle);
}

// Requests now and then over a long run: far more frames than spans, and more trips than the
// chart names.
std::string ManyTrips(int frames) {
  std::string script;
  for (int k = 1, frame = 1; frame < frames; ++k, frame += 173 + (k * 7919) % 900)
    script += std::to_string(frame) + " go " + std::to_string(1 + (k * 37) % 138) + "\n";
  return script + std::to_string(frames) + " close-view\n";
}

// A long run is kept in spans of a power of two frames, each with the exact first, lowest,
// highest and last of the runner's values over its frames, and the frames of each phase.
TEST(ChartData, ALongRunIsKeptInSpansThatHoldTheRunnersValuesExactly) {
  const std::string script = ManyTrips(100000);
  const ChartData data = Collect(script);
  const auto lines = RunLines(script);
  ASSERT_EQ(data.frames, static_cast<std::int64_t>(lines.size()));
  ASSERT_LE(data.spans.size(), kMaxChartSpans);
  ASSERT_GT(data.spans.size(), kMaxChartSpans / 2);
  const std::int64_t width = data.spans.front().last - data.spans.front().first + 1;
  EXPECT_EQ(width & (width - 1), 0) << width;
  EXPECT_GT(width, 1);
  EXPECT_GT(data.tripCount, 100);
  EXPECT_EQ(data.trips.size(), kKeptChartTrips);

  std::int64_t next = 1;
  for (const ChartSpan& span : data.spans) {
    SCOPED_TRACE("span from frame " + std::to_string(span.first));
    ASSERT_EQ(span.first, next);
    if (&span != &data.spans.back()) {
      ASSERT_EQ(span.last - span.first + 1, width);
    }
    next = span.last + 1;
    // The oracle: the runner's own lines for these frames.
    const auto range = [&](std::size_t column) {
      std::vector<float> values;
      for (std::int64_t f = span.first; f <= span.last; ++f)
        values.push_back(Read<float>(lines[static_cast<std::size_t>(f - 1)][column]));
      return ChartRange{values.front(), *std::min_element(values.begin(), values.end()),
                        *std::max_element(values.begin(), values.end()), values.back()};
    };
    for (const auto& [kept, column] : {std::pair{span.height, 8}, {span.speed, 1}, {span.floor, 3}}) {
      const ChartRange expected = range(column);
      EXPECT_EQ(kept.first, expected.first) << column;
      EXPECT_EQ(kept.low, expected.low) << column;
      EXPECT_EQ(kept.high, expected.high) << column;
      EXPECT_EQ(kept.last, expected.last) << column;
    }
    std::array<std::int64_t, 4> moving{};
    for (std::int64_t f = span.first; f <= span.last; ++f) {
      const auto& line = lines[static_cast<std::size_t>(f - 1)];
      const int direction = Read<int>(line[2]);
      if (direction != 0) ++moving[static_cast<std::size_t>(PhaseOf(Read<float>(line[1]), direction, false))];
    }
    EXPECT_EQ(span.phaseFrames[static_cast<std::size_t>(ChartPhase::Run)], moving[static_cast<std::size_t>(ChartPhase::Run)]);
    EXPECT_EQ(span.phaseFrames[static_cast<std::size_t>(ChartPhase::Braking)],
              moving[static_cast<std::size_t>(ChartPhase::Braking)]);
    std::int64_t all = 0;
    for (std::int64_t n : span.phaseFrames) all += n;
    EXPECT_EQ(all, span.last - span.first + 1);
  }
  EXPECT_EQ(next, data.frames + 1);
}

// A value that frames have or lack, in runs of every length: each span keeps the run that
// starts it, the run that ends it and the rest, as they are found frame by frame.
TEST(ChartReducer, KeepsTheRunsOfAValueThatSomeFramesLack) {
  std::mt19937 random(7);
  constexpr int kFrames = 300000;
  std::vector<std::optional<float>> values(kFrames + 1);
  bool present = false;
  for (int f = 1; f <= kFrames;) {
    const int length = std::uniform_int_distribution<int>(1, 120)(random);
    for (int i = 0; i < length && f <= kFrames; ++i, ++f)
      if (present) values[f] = static_cast<float>(std::uniform_int_distribution<int>(-999, 999)(random));
    present = !present;
  }
  ChartReducer reducer;
  for (int f = 1; f <= kFrames; ++f) {
    ChartSpan span;
    span.first = span.last = f;
    span.target = values[f] ? ChartSeries::Of(*values[f]) : ChartSeries::None();
    reducer.Add(span);
  }
  ASSERT_GT(reducer.Width(), 32);
  const auto join = [](std::optional<ChartRange>& to, float v) {
    if (!to) to = ChartRange::Of(v);
    else to->Join(ChartRange::Of(v));
  };
  for (const ChartSpan& span : reducer.Spans()) {
    SCOPED_TRACE("span from frame " + std::to_string(span.first));
    // The oracle, by definition: walk the span's frames, counting the gaps passed.
    ChartSeries expected;
    expected.whole = true;
    std::optional<ChartRange> afterLastGap;  // the run since the last gap
    bool gapSeen = false;
    for (std::int64_t f = span.first; f <= span.last; ++f) {
      if (!values[f]) {
        expected.whole = false;
        if (gapSeen && afterLastGap) {
          if (!expected.middle) expected.middle = afterLastGap;
          else expected.middle->Join(*afterLastGap);
        }
        afterLastGap.reset();
        gapSeen = true;
        continue;
      }
      join(gapSeen ? afterLastGap : expected.head, *values[f]);
    }
    if (gapSeen) expected.tail = afterLastGap;
    const auto same = [](const std::optional<ChartRange>& a, const std::optional<ChartRange>& b) {
      if (a.has_value() != b.has_value()) return false;
      return !a || (a->first == b->first && a->low == b->low && a->high == b->high && a->last == b->last);
    };
    EXPECT_EQ(span.target.whole, expected.whole);
    EXPECT_TRUE(same(span.target.head, expected.head)) << "head";
    // Only the middle's extent is drawn; its first and last are of no use.
    EXPECT_EQ(span.target.middle.has_value(), expected.middle.has_value());
    if (span.target.middle && expected.middle) {
      EXPECT_EQ(span.target.middle->low, expected.middle->low);
      EXPECT_EQ(span.target.middle->high, expected.middle->high);
    }
    EXPECT_TRUE(same(span.target.tail, expected.tail)) << "tail";
  }
}

#ifdef ASCENTOR_HAVE_CHART
TEST(ChartFile, IsAnSvgOrAPngPicture) {
  const ChartData data = Collect("1 go 10\n300 close-view\n");
  for (const char* kind : {".svg", ".png"}) {
    const std::string path = testing::TempDir() + "ascentor_chart" + kind;
    std::string error;
    ASSERT_TRUE(WriteChart(data, "test", path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string head(std::istreambuf_iterator<char>(in), {});
    std::remove(path.c_str());
    if (std::string(kind) == ".svg") {
      EXPECT_NE(head.find("<svg"), std::string::npos);
      EXPECT_NE(head.find("speed value"), std::string::npos);
    } else {
      EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
  }
}

TEST(ChartFile, AnUnwritablePlaceIsAnError) {
  std::ostringstream err;
  // The folder must not exist: the arguments are well formed, so only the write can fail, and that
  // gives status 1.
  EXPECT_EQ(ChartCommand({"--frames", "3", "-o", "/nonexistent-folder/chart.svg"}, err), 1);
  EXPECT_NE(err.str().find("cannot write \"/nonexistent-folder/chart.svg\""), std::string::npos) << err.str();
}
#else
TEST(ChartFile, SaysItIsNotInThisBuild) {
  std::ostringstream err;
  EXPECT_EQ(ChartCommand({"--frames", "3", "-o", "chart.svg"}, err), 1);
  EXPECT_NE(err.str().find("not available in this build"), std::string::npos) << err.str();
}
#endif

}  // namespace
