// The benchmark's journeys are runner scripts: run headless, each goes where its comment says,
// so that the frames the benchmark times are the ones it claims to time.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/MeshGroup.h"
#include "tools/sim/Simulation.h"

namespace {

struct Step {
  std::int64_t frame;
  Vector3 eye;
  float carY;
};

struct Journey {
  std::int64_t closeFrame = 0;  // the script's close-view
  std::vector<Step> steps;
};

Journey RunJourney(const std::string& name) {
  const std::string path = std::string(ASCENTOR_JOURNEYS_DIR) + "/" + name + ".txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  const Script script = ParseScript(in);
  Journey journey;
  for (const ScriptEvent& e : script.events)
    if (e.kind == ScriptEvent::Kind::CloseView) journey.closeFrame = e.first;
  Simulation sim(script);
  sim.OnFrameEnd([&](std::int64_t frame) {
    journey.steps.push_back({frame, sim.Program().GetCamera()->GetPosition(),
                             sim.Program().Groups().Elevator1->GetPosition().Y});
  });
  if (sim.Run() != 0) throw std::runtime_error(name + " did not run to its end");
  return journey;
}

// The car's box, as it stands at `carY`, and the -X core's shaft beside it.
bool InCar(const Vector3& eye, float carY) {
  return eye.X > -28 && eye.X < -12.5f && eye.Z > -30 && eye.Z < -16 && eye.Y > carY + 0.1f &&
         eye.Y < carY + 19.5f;
}
// Half the tower's width at a height: the facade steps in at each setback roof.
float HalfWidthAt(float y) {
  if (y < 1025) return 150;
  if (y < 2025) return 115;
  if (y < 2975) return 90;
  if (y < 3400) return 65;
  return 50;
}

TEST(JourneyScripts, SyncRideGoesToTheRoofAndBackInTheCar) {
  const Journey j = RunJourney("sync_ride");
  ASSERT_EQ(j.steps.size(), std::size_t(j.closeFrame));
  for (const Step& s : j.steps) {
    if (s.carY > 0.5f) {
      EXPECT_TRUE(InCar(s.eye, s.carY)) << "frame " << s.frame;
    }
  }
  // Slider 138: the car comes to rest with its floor at the roof, 3475.
  bool restedAtRoof = false;
  for (std::size_t i = 1; i < j.steps.size(); ++i)
    restedAtRoof = restedAtRoof || (std::abs(j.steps[i].carY - 3475.0f) < 0.5f &&
                                    j.steps[i].carY == j.steps[i - 1].carY);
  EXPECT_TRUE(restedAtRoof);
  EXPECT_LT(j.steps.back().carY, 0.5f);
  EXPECT_TRUE(InCar(j.steps.back().eye, j.steps.back().carY));
}

TEST(JourneyScripts, StoreyWalksLeaveTheCarAndGoRoundBothCoresOfEachSection) {
  const Journey j = RunJourney("storey_walks");
  ASSERT_EQ(j.steps.size(), std::size_t(j.closeFrame));
  // Moving, the car carries the camera inside it.
  for (std::size_t i = 1; i < j.steps.size(); ++i)
    if (j.steps[i].carY != j.steps[i - 1].carY) {
      EXPECT_TRUE(InCar(j.steps[i].eye, j.steps[i].carY)) << "frame " << j.steps[i].frame;
    }
  for (const int storey : {20, 60, 100, 126, 136}) {
    const float floor = float(25 * storey + 25);
    bool out = false, east = false, west = false, north = false, south = false;
    for (const Step& s : j.steps) {
      if (std::abs(s.carY - floor) >= 0.5f) continue;
      EXPECT_NEAR(s.eye.Y, floor + 10.1f, 0.5f) << "frame " << s.frame;
      out = out || s.eye.X > -5;
      east = east || s.eye.X > 35;
      west = west || s.eye.X < -35;
      north = north || s.eye.Z > 40;
      south = south || s.eye.Z < -50;
    }
    EXPECT_TRUE(out && east && west && north && south) << "storey " << storey;
  }
  EXPECT_TRUE(InCar(j.steps.back().eye, j.steps.back().carY));
}

TEST(JourneyScripts, ShaftRiseClimbsTheMinusXShaftBesideTheCar) {
  const Journey j = RunJourney("shaft_rise");
  ASSERT_EQ(j.steps.size(), std::size_t(j.closeFrame));
  for (const Step& s : j.steps) {
    EXPECT_EQ(s.carY, 0.0f);
    if (s.eye.Y <= 10.5f) continue;  // still walking to the shaft
    // In the open part of the -X core: behind the hoistway wall's line, off the car's Z,
    // short of section C's slab over the core at Z 9.
    EXPECT_TRUE(s.eye.X > -32.5f && s.eye.X < -12.5f && s.eye.Z > -16 && s.eye.Z < 9)
        << "frame " << s.frame;
    EXPECT_LT(s.eye.Y, 3475.0f);
  }
  EXPECT_GT(j.steps.back().eye.Y, 3400.0f);
}

TEST(JourneyScripts, OutsideFlightComesFromFarAwayAndSinksPastEachSetbackOutside) {
  const Journey j = RunJourney("outside_flight");
  ASSERT_EQ(j.steps.size(), std::size_t(j.closeFrame));
  bool far = false, roofDone = false;
  std::vector<float> passed;  // the setback roofs passed on the way down
  for (std::size_t i = 0; i < j.steps.size(); ++i) {
    const Vector3& e = j.steps[i].eye;
    far = far || e.X > 350;
    if (far && e.X < 150) roofDone = true;
    if (!far) continue;
    // Off the roof, the flight stays out of the tower.
    EXPECT_TRUE(e.X > HalfWidthAt(e.Y) || e.Y > 3475) << "frame " << j.steps[i].frame;
    if (i > 0)
      for (const float roof : {3400.0f, 2975.0f, 2025.0f, 1025.0f})
        if (j.steps[i - 1].eye.Y >= roof && e.Y < roof) passed.push_back(roof);
  }
  EXPECT_TRUE(far && roofDone);
  EXPECT_EQ(passed, (std::vector<float>{3400, 2975, 2025, 1025}));
  EXPECT_LT(j.steps.back().eye.Y, 1025.0f);
}

}  // namespace
