// The seeded random user that the long runs, the session tests and the cross-platform
// comparison share.
#include "tools/sim/RandomUser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/session/Script.h"

namespace {

Script Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

// The first lines for seed 20261221, as an earlier generator of the same design, written in
// Python with its own SplitMix64, printed them.
TEST(RandomUser, GivesTheScriptAnIndependentSplitMix64Gives) {
  const std::string text = RandomUserScript({20261221u, 300000, false, false});
  EXPECT_EQ(text.substr(0, text.find("\n278 ") + 1),
            "# A random user, seed 20261221\n"
            "# frames: 300000\n"
            "1-10 keys Up\n"
            "30-46 keys PageDown,Right\n"
            "90 sync 1\n"
            "108-126 keys End\n"
            "121-127 keys PageUp,Up,Down\n"
            "177-207 keys PageDown,PageDown\n"
            "193 go 16\n"
            "216 sync 0\n"
            "233-258 keys End\n"
            "239-246 keys Up,End\n"
            "249 keys Digit1\n");
}

TEST(RandomUser, OneSeedOneScriptAndAnotherSeedAnother) {
  EXPECT_EQ(RandomUserScript({7u, 50000, true, true}), RandomUserScript({7u, 50000, true, true}));
  EXPECT_NE(RandomUserScript({7u, 50000, true, true}), RandomUserScript({8u, 50000, true, true}));
}

struct Shape {
  const char* name;
  bool closesPanel;
  bool closesView;
};

class RandomUserShape : public testing::TestWithParam<Shape> {};

// A script the runner reads, its events inside the run, with the panel closed once in the
// second half and the view closed in the last frame only when asked for.
TEST_P(RandomUserShape, IsAScriptOfTheRunsFramesWithTheClosesAskedFor) {
  const Shape& c = GetParam();
  constexpr std::int64_t kFrames = 200000;
  const Script script = Parse(RandomUserScript({3u, kFrames, c.closesPanel, c.closesView}));
  int panelCloses = 0, viewCloses = 0, goes = 0, syncs = 0, keys = 0;
  for (const ScriptEvent& e : script.events) {
    EXPECT_GE(e.first, 1);
    EXPECT_LE(e.last, e.kind == ScriptEvent::Kind::CloseView ? kFrames : kFrames - 1);
    switch (e.kind) {
      case ScriptEvent::Kind::ClosePanel:
        ++panelCloses;
        EXPECT_GE(e.first, kFrames / 2);
        break;
      case ScriptEvent::Kind::CloseView:
        ++viewCloses;
        EXPECT_EQ(e.first, kFrames);
        break;
      case ScriptEvent::Kind::Go:
        ++goes;
        EXPECT_GE(e.value, 1);
        EXPECT_LE(e.value, 138);
        break;
      case ScriptEvent::Kind::Sync: ++syncs; break;
      case ScriptEvent::Kind::Keys:
        ++keys;
        for (int code : e.codes) EXPECT_NE(code, 1) << "Escape would end the run";
        for (int code : e.codes) EXPECT_NE(code, 59) << "F1 would write a file";
        break;
    }
  }
  EXPECT_EQ(panelCloses, c.closesPanel ? 1 : 0);
  EXPECT_EQ(viewCloses, c.closesView ? 1 : 0);
  EXPECT_EQ(EndsTheRun(script), c.closesView);
  // Every kind of action, many times over.
  EXPECT_GT(goes, 100);
  EXPECT_GT(syncs, 50);
  EXPECT_GT(keys, 300);
}

INSTANTIATE_TEST_SUITE_P(Closes, RandomUserShape,
                         testing::Values(Shape{"Neither", false, false}, Shape{"Panel", true, false},
                                         Shape{"View", false, true}, Shape{"Both", true, true}),
                         [](const testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
