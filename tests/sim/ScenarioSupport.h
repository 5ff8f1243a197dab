#pragma once
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/MeshGroup.h"
#include "numbers/FloatChars.h"
#include "tools/sim/Simulation.h"

// What one loop frame of a scripted run leaves behind.
struct FrameRecord {
  std::int64_t frame = 0;
  float start = 0;        // CurrentLocation: the car's height at the frame's start
  CarState car;            // after the motion stage
  SharedElevatorState state;           // after the motion stage
  float carY = 0;         // the car group's Y at the frame's end
  Vector3 camera;          // at the frame's end
  std::array<std::string, 7> report;  // the values the frame's status report showed
};

// Runs the real start-up and loop over `script` for `frames` frames. With `placeAt`, the car
// group is moved to that height in frame 1's event step, so from frame 2 on the car stands
// there as if it had always done so (start-up's own event step comes before the groups exist).
inline std::vector<FrameRecord> RunScenario(const std::string& script, std::int64_t frames,
                                            float placeAt = 0.0f) {
  std::istringstream in(script);
  Simulation sim(ParseScript(in), frames);
  if (placeAt != 0.0f) sim.PlaceCarAt(placeAt);
  std::vector<FrameRecord> records;
  records.reserve(static_cast<std::size_t>(frames));
  sim.OnFrameEnd([&](std::int64_t frame) {
    ViewProgram& program = sim.Program();
    FrameRecord r;
    r.frame = frame;
    r.start = program.Car.CurrentLocation;
    r.car = program.Car;
    r.state = sim.State();
    r.carY = program.Groups().Elevator1->GetPosition().Y;
    r.camera = program.GetCamera()->GetPosition();
    r.report = StatusReportValues(sim.Windows().HeadlessPanelControls().statusBox());
    records.push_back(r);
  });
  sim.Run();
  return records;
}

// A scenario script of tests/sim/scenarios, the table that the cross-platform comparison runs
// too: its text, and what its header lines give, "# frames: N" (the frames to run) and
// "# car at: HEIGHT" (where the car stands from frame 2 on; the runner's --car-at).
struct ScenarioFile {
  std::string name;
  std::string script;
  std::int64_t frames = 0;
  float carAt = 0.0f;
};

inline std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ASCENTOR_SCENARIOS_DIR))
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline ScenarioFile LoadScenario(const std::string& name) {
  ScenarioFile file;
  file.name = name;
  const std::string path = std::string(ASCENTOR_SCENARIOS_DIR) + "/" + name + ".script";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the scenario " + path);
  std::ostringstream text;
  text << in.rdbuf();
  file.script = text.str();
  std::istringstream lines(file.script);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# frames: ", 0) == 0) file.frames = std::stoll(line.substr(10));
    if (line.rfind("# car at: ", 0) == 0) {
      const char* first = line.data() + 10;
      FloatFromChars(first, line.data() + line.size(), file.carAt);
    }
  }
  if (file.frames <= 0) throw std::runtime_error(path + " has no \"# frames: N\" line");
  return file;
}

// The scenario run as the comparison runs it.
inline std::vector<FrameRecord> RunScenarioFile(const std::string& name) {
  const ScenarioFile file = LoadScenario(name);
  return RunScenario(file.script, file.frames, file.carAt);
}

// Trips in these tests are requested in loop frame 2 ("2 go ..."), after the car has stood
// one frame where it was placed, so a trip's frame t (counted from 1, as the figures count
// them) is loop frame t + 2.
constexpr std::int64_t kGoFrame = 2;
inline const FrameRecord& TripFrame(const std::vector<FrameRecord>& run, std::int64_t t) {
  return run.at(static_cast<std::size_t>(kGoFrame + t - 1));
}
