#pragma once
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/MeshGroup.h"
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
    if (frame == 1 && placeAt != 0.0f) program.Groups().Elevator1->MoveBy(0.0f, placeAt, 0.0f);
  });
  sim.Run();
  return records;
}

// Trips in these tests are requested in loop frame 2 ("2 go ..."), after the car has stood
// one frame where it was placed, so a trip's frame t (counted from 1, as the figures count
// them) is loop frame t + 2.
constexpr std::int64_t kGoFrame = 2;
inline const FrameRecord& TripFrame(const std::vector<FrameRecord>& run, std::int64_t t) {
  return run.at(static_cast<std::size_t>(kGoFrame + t - 1));
}
