/*
 * Checks when a frame may be left undrawn because the screen already shows it. The parameterized
 * test draws and presents one frame, lets a table row apply a single change, then asks about the
 * next frame with the view and groups as that change left them. Drawn takes the view and groups,
 * and Presented follows it before Skips is asked. The last test shows that an invalidated frame
 * becomes skippable again once it is drawn and presented anew.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/draw/UnchangedFrame.h"

namespace {

ViewSetup View(double x) {
  return MakeViewSetup({float(x), 10, 0}, {0, 0, -1}, {0, 1, 0}, 60, 4.0 / 3.0, 1, 1000, 640, 480);
}

struct Change {
  const char* name;
  bool skips;
  // Done between the frame drawn and presented and the next one asked for.
  std::function<void(UnchangedFrame&, ViewSetup&, std::vector<PanelGroup>&)> apply;
};

class UnchangedFrameTest : public ::testing::TestWithParam<Change> {};

TEST_P(UnchangedFrameTest, SkipsOnlyTheFrameTheScreenShows) {
  const std::vector<PanelRecord> panels;
  // Both groups point at one empty panel list, so the rows that touch groups alter only a position
  // or the number of groups.
  std::vector<PanelGroup> groups = {{&panels, {0, 0, 0}}, {&panels, {5, 0, 5}}};
  ViewSetup view = View(0);
  UnchangedFrame frame;
  EXPECT_FALSE(frame.Skips(view, groups));  // nothing drawn yet
  frame.Drawn(view, groups);
  frame.Presented(true);
  GetParam().apply(frame, view, groups);
  // The "Nothing" row shows that this setup skips, so a false in another row comes from its change
  // alone.
  EXPECT_EQ(frame.Skips(view, groups), GetParam().skips);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UnchangedFrameTest,
    ::testing::Values(
        Change{"Nothing", true, [](auto&, auto&, auto&) {}},
        Change{"EyeMoved", false, [](auto&, ViewSetup& v, auto&) { v = View(0.5); }},
        Change{"ViewTurned", false,
               [](auto&, ViewSetup& v, auto&) {
                 // The eye stays where View(0) has it, so only the look direction differs.
                 v = MakeViewSetup({0, 10, 0}, {0, 0.1f, -1}, {0, 1, 0}, 60, 4.0 / 3.0, 1, 1000,
                                   640, 480);
               }},
        Change{"CarMoved", false,
               [](auto&, auto&, std::vector<PanelGroup>& g) { g[1].position[1] += 1e-3; }},
        Change{"GroupAdded", false,
               [](auto&, auto&, std::vector<PanelGroup>& g) { g.push_back(g[0]); }},
        Change{"WindowExposed", false, [](UnchangedFrame& f, auto&, auto&) { f.Invalidate(); }},
        Change{"EmptyFramePresented", false,
               [](UnchangedFrame& f, auto&, auto&) { f.Presented(false); }},
        Change{"SkippingOff", false, [](UnchangedFrame& f, auto&, auto&) { f.SetEnabled(false); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A frame drawn after a change makes the same view skippable again.
TEST(UnchangedFrame, DrawingAgainClearsAChange) {
  const std::vector<PanelRecord> panels;
  const std::vector<PanelGroup> groups = {{&panels, {0, 0, 0}}};
  UnchangedFrame frame;
  frame.Drawn(View(0), groups);
  frame.Presented(true);
  frame.Invalidate();
  EXPECT_FALSE(frame.Skips(View(0), groups));
  frame.Drawn(View(0), groups);
  frame.Presented(true);
  // View(0) is built anew for this call, so the views must match by value, not by being the same
  // object.
  EXPECT_TRUE(frame.Skips(View(0), groups));
  EXPECT_EQ(frame.LastView().eye, View(0).eye);
}

}  // namespace
