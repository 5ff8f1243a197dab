#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ViewProgram.h"
#include "building/Textures.h"
#include "elevator/SharedElevatorState.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "pacing/VirtualClock.h"
#include "tools/sim/HeadlessWindows.h"

namespace {

// Through the real start-up: the textures are all loaded, in table order, before the build
// prints its first line.
TEST(StartUpTextures, AllTenLoadedBeforeTheFirstProgressLine) {
  HeadlessBackend backend;
  HeadlessWindows windows;
  VirtualClock clock;
  SharedElevatorState elevatorState;
  ViewProgram program(backend, windows, clock, elevatorState);
  std::vector<std::string> namesAtFirstLine;
  bool seen = false;
  windows.SetPrintHook([&](const std::string& text) {
    if (text != "Processing Main Floor...") return;
    seen = true;
    for (const auto& entry : program.GetEngine()->Textures().Entries())
      namesAtFirstLine.push_back(entry.name + "|" + entry.file);
  });
  windows.SetEventHook([&](long) { windows.CloseView(); });
  program.Run();

  ASSERT_TRUE(seen);
  ASSERT_EQ(namesAtFirstLine.size(), kTextureTable.size());
  std::vector<std::string> wanted;
  for (std::size_t i = 0; i < kTextureTable.size(); ++i) {
    EXPECT_EQ(namesAtFirstLine[i],
              std::string(kTextureTable[i].name) + "|" + std::string(kTextureTable[i].file));
    wanted.push_back("./" + std::string(kTextureTable[i].file));
  }
  // Each picture is asked for once, by its bare name in the program's folder; read ahead on
  // threads of their own, in any order.
  std::vector<std::string> requested = backend.ImagesRequested();
  std::sort(requested.begin(), requested.end());
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(requested, wanted);
  EXPECT_EQ(windows.Printed().front(), "Ascentor 0.3 Alpha");
  EXPECT_EQ(windows.Printed().back(), "Processing Floors 135 to 137");
}

}  // namespace
