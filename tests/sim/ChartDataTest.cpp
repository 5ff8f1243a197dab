// The chart's data is the runner's values: each frame's height, speed value, floor index and
// braking reference as `run` prints them, and the phases and trips that those values show.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sim/chart/ChartData.h"
#include "tools/sim/chart/ChartWriter.h"
#include "tools/sim/Commands.h"
#include "tools/sim/Simulation.h"

namespace {

constexpr const char* kTrips = "1 go 10\n230 go 2\n420 go 40\n700 sync 0\n750 go 1\n1300 close-view\n";

ChartData Collect(const std::string& text) {
  std::istringstream in(text);
  Simulation sim(ParseScript(in));
  ChartCollector collector(sim.Program().Car, sim.State());
  sim.Program().AddObserver(collector);
  sim.Run();
  return collector.Data();
}

std::vector<std::vector<std::string>> RunLines(const std::string& text) {
  const std::string path = testing::TempDir() + "ascentor_chart_script.txt";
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

template <typename T>
T Read(const std::string& text) {
  const char* first = text.data() + (!text.empty() && text[0] == ' ' ? 1 : 0);
  T value{};
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

TEST(ChartData, EveryFrameHoldsTheRunnersValues) {
  const ChartData data = Collect(kTrips);
  const auto lines = RunLines(kTrips);
  ASSERT_EQ(data.frames.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ChartFrame& f = data.frames[i];
    SCOPED_TRACE("frame " + lines[i][0]);
    EXPECT_EQ(f.frame, Read<std::int64_t>(lines[i][0]));
    EXPECT_EQ(f.speed, Read<float>(lines[i][1]));
    EXPECT_EQ(f.direction, Read<int>(lines[i][2]));
    EXPECT_EQ(f.floor, Read<int>(lines[i][3]));
    EXPECT_EQ(f.brakingReference, Read<float>(lines[i][6]));
    EXPECT_EQ(f.height, Read<float>(lines[i][8]));  // the shortest text reads back exactly
    // The phase is the one the printed speed and direction select.
    if (f.direction != 0) {
      EXPECT_EQ(f.phase, PhaseOf(f.speed, f.direction, false));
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
  const auto phase = [&](std::int64_t tripFrame) { return data.frames.at(tripFrame).phase; };
  EXPECT_EQ(phase(1), ChartPhase::Run);
  EXPECT_EQ(phase(92), ChartPhase::Run);
  EXPECT_EQ(phase(93), ChartPhase::Braking);
  EXPECT_EQ(phase(151), ChartPhase::Braking);
  EXPECT_EQ(phase(152), ChartPhase::Leveling);
  EXPECT_EQ(phase(180), ChartPhase::Leveling);
  EXPECT_EQ(phase(181), ChartPhase::Idle);
  EXPECT_EQ(data.frames.at(1).target, 275.0f);
  EXPECT_EQ(data.frames.at(50).brakingReference, 240.0f);
  EXPECT_FALSE(data.frames.at(181).target.has_value());
}

TEST(ChartData, ANewRequestDuringARunStartsItsOwnTripOnceTheCarStops) {
  const ChartData data = Collect(kTrips);
  ASSERT_EQ(data.trips.size(), 4u);
  EXPECT_TRUE(data.trips[0].arrived);
  EXPECT_TRUE(data.trips[1].arrived);
  EXPECT_FALSE(data.trips[2].arrived);  // to 40, overtaken by the request for the lobby
  EXPECT_TRUE(data.trips[3].arrived);
  EXPECT_EQ(data.trips[3].first, data.trips[2].last + 1);
}

TEST(ChartData, DirectionKeysWithoutARequestMakeNoTrip) {
  const ChartData data = Collect("1 keys 1\n200 keys 2\n400 close-view\n");
  EXPECT_TRUE(data.trips.empty());
  EXPECT_EQ(data.frames.at(100).phase, ChartPhase::Run);
  EXPECT_EQ(data.frames.at(230).phase, ChartPhase::Braking);
  EXPECT_EQ(data.frames.at(300).phase, ChartPhase::Idle);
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
