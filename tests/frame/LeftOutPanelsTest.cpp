#include <gtest/gtest.h>

#include "engine/frame/LeftOutPanels.h"

namespace {

// Two groups; the first's five panels lie in the buffer by texture (1, 1, 2, 2, 2) at vertices
// 0, 6, ..., 24, listed out of buffer order; the second's two panels at 30 and 36.
PanelLayout Layout() {
  PanelLayout layout;
  layout.first = {{12, 0, 24, 6, 18}, {30, 36}};
  layout.texture = {{2, 1, 2, 1, 2}, {1, 1}};
  return layout;
}

struct Range {
  std::int32_t group, texture, first, count;
  bool operator==(const Range&) const = default;
};

std::vector<Range> Ranges(const LeftOutPanels& rest) {
  std::vector<Range> out;
  for (const PanelBatch& b : rest.Batches()) out.push_back({b.group, b.texture, b.first, b.count});
  return out;
}

struct Case {
  const char* name;
  std::vector<PanelHit> hits;
  std::vector<Range> ranges;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LeftOutPanelsTable : public ::testing::TestWithParam<Case> {};

TEST_P(LeftOutPanelsTable, DrawsWhatTheHitsLeaveOut) {
  LeftOutPanels rest;
  rest.Build(GetParam().hits, Layout());
  EXPECT_EQ(Ranges(rest), GetParam().ranges);
  int panels = 0;
  for (const Range& r : GetParam().ranges) panels += r.count / 6;
  EXPECT_EQ(rest.PanelCount(), std::size_t(panels));
}

INSTANTIATE_TEST_SUITE_P(
    Hits, LeftOutPanelsTable,
    ::testing::Values(
        Case{"none_hit", {}, {{0, 1, 0, 12}, {0, 2, 12, 18}, {1, 1, 30, 12}}},
        // Panel 2 (vertex 24) and the second group's first: what is left stays joined.
        Case{"some_hit", {{0, 2, 1}, {1, 0, 1}}, {{0, 1, 0, 12}, {0, 2, 12, 12}, {1, 1, 36, 6}}},
        // The middle of texture 2's run hit: two ranges in one set.
        Case{"a_gap", {{0, 4, 1}}, {{0, 1, 0, 12}, {0, 2, 12, 6}, {0, 2, 24, 6}, {1, 1, 30, 12}}},
        Case{"all_hit", {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {1, 0, 1}, {1, 1, 1}},
             {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
