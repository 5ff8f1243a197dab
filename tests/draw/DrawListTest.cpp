#include <gtest/gtest.h>

#include <algorithm>

#include "engine/draw/DrawList.h"

namespace {

// A wall along X from x to x + 10, at the altitude given: walls at different x never stack.
PanelRecord Wall(float x, float altitude = 0, std::int32_t texture = 1) {
  PanelRecord p;
  p.kind = PanelRecord::Kind::Wall;
  p.textureId = texture;
  p.x1 = x;
  p.z1 = 0;
  p.x2 = x + 10;
  p.z2 = 0;
  p.height = 25;
  p.altitude = altitude;
  p.tileU = 1;
  p.tileV = 2;
  return p;
}

// One group's panels in a buffer of their own order, and what the draw list is built from.
class DrawListTest : public ::testing::Test {
 protected:
  void Use(std::vector<PanelRecord> panels) {
    panels_ = std::move(panels);
    groups_ = {{&panels_, {0, 0, 0}}};
    stacks_.clear();
    stacks_.emplace_back(panels_);
    layout_.first = {{}};
    layout_.texture = {{}};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
      layout_.first[0].push_back(std::int32_t(6 * i));
      layout_.texture[0].push_back(panels_[i].textureId);
    }
    list_.Reset(layout_, panels_.size());
  }
  void Build(std::vector<PanelHit> hits) {
    hits_ = std::move(hits);
    list_.Build(hits_, clips_, groups_, stacks_, layout_);
  }
  // The ranges of set `s` as {first, count} pairs.
  std::vector<std::pair<std::int32_t, std::int32_t>> Ranges(std::size_t s) const {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    const DrawSet& set = list_.Sets()[s];
    for (std::size_t k = set.rangesBegin; k < set.rangesEnd; ++k)
      out.push_back({list_.RangeFirsts()[k], list_.RangeCounts()[k]});
    return out;
  }

  std::vector<PanelRecord> panels_;
  std::vector<PanelGroup> groups_;
  std::vector<PanelStacks> stacks_;
  PanelLayout layout_;
  std::vector<PanelPart> clips_;
  std::vector<PanelHit> hits_;
  DrawList list_;
};

// Panels next to each other in the buffer are one range, whatever order they were found in;
// a hidden panel between breaks it.
TEST_F(DrawListTest, NeighboursInTheBufferJoinIntoOneRange) {
  Use({Wall(0), Wall(20), Wall(40), Wall(60), Wall(80)});
  Build({{0, 3, 5.0}, {0, 1, 2.0}, {0, 0, 1.0}, {0, 4, 9.0}});
  ASSERT_EQ(list_.Sets().size(), 1u);
  EXPECT_EQ(Ranges(0), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 12}, {18, 12}}));
  EXPECT_EQ(list_.StreamVertices().size(), 0u);
  EXPECT_EQ(list_.VertexCount(), 24);
  EXPECT_DOUBLE_EQ(list_.Sets()[0].nearest, 1.0);
}

// One set per (group, texture), the set with the nearest panel drawn first.
TEST_F(DrawListTest, SetsAreByTextureAndNearestFirst) {
  Use({Wall(0, 0, 1), Wall(20, 0, 1), Wall(40, 0, 2), Wall(60, 0, 3)});
  Build({{0, 0, 50.0}, {0, 1, 40.0}, {0, 2, 3.0}, {0, 3, 20.0}});
  ASSERT_EQ(list_.Sets().size(), 3u);
  EXPECT_EQ(list_.Sets()[0].texture, 2);
  EXPECT_EQ(list_.Sets()[1].texture, 3);
  EXPECT_EQ(list_.Sets()[2].texture, 1);
  EXPECT_DOUBLE_EQ(list_.Sets()[2].nearest, 40.0);
  EXPECT_EQ(Ranges(2), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 12}}));
}

// Walls stacked storey on storey that show together are one quad of the stream; one whose
// neighbour does not show stays a range of the buffer.
TEST_F(DrawListTest, StackedWallsThatShowTogetherAreOneQuad) {
  Use({Wall(0, 0), Wall(0, 25), Wall(0, 50), Wall(40, 0)});
  Build({{0, 2, 1.0}, {0, 0, 1.0}, {0, 1, 1.0}, {0, 3, 1.0}});
  ASSERT_EQ(list_.Sets().size(), 1u);
  EXPECT_EQ(Ranges(0), (std::vector<std::pair<std::int32_t, std::int32_t>>{{18, 6}}));
  ASSERT_EQ(list_.StreamVertices().size(), 6u);
  EXPECT_EQ(list_.Sets()[0].streamCount, 6);
  float top = 0;
  for (const PanelVertex& v : list_.StreamVertices()) top = std::max(top, v.y);
  EXPECT_FLOAT_EQ(top, 75.0f);  // the stack's three storeys

  Build({{0, 0, 1.0}, {0, 2, 1.0}});  // the middle one hidden: no stack
  EXPECT_EQ(Ranges(0), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 6}, {12, 6}}));
  EXPECT_EQ(list_.StreamVertices().size(), 0u);
}

// A panel cut to what shows is a fan of its part's corners in the stream, not a range.
TEST_F(DrawListTest, CutPanelIsAFanOfItsPart) {
  Use({Wall(0), Wall(20)});
  PanelPart clip;
  clip.axis = 2;  // the wall's plane, z = 0, in x and y
  clip.coord = 0;
  clip.count = 5;
  clip.points[0] = {2, 1};
  clip.points[1] = {8, 1};
  clip.points[2] = {9, 5};
  clip.points[3] = {5, 9};
  clip.points[4] = {1, 5};
  clips_ = {clip};
  Build({{0, 0, 1.0, 0}, {0, 1, 1.0}});
  EXPECT_EQ(Ranges(0), (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 6}}));
  ASSERT_EQ(list_.StreamVertices().size(), 9u);  // three triangles
  EXPECT_FLOAT_EQ(list_.StreamVertices()[0].x, 2.0f);  // (0, 1, 2), (0, 2, 3), (0, 3, 4)
  EXPECT_FLOAT_EQ(list_.StreamVertices()[3].x, 2.0f);
  EXPECT_FLOAT_EQ(list_.StreamVertices()[7].y, 9.0f);
  EXPECT_FLOAT_EQ(list_.StreamVertices()[8].x, 1.0f);
}

// A set broken into more ranges than a draw call should take has its smallest gaps filled
// with the hidden panels between, down to the most ranges a set may have.
TEST_F(DrawListTest, ManyRangesHaveTheirSmallestGapsFilled) {
  std::vector<PanelRecord> panels;
  for (int i = 0; i < 900; ++i) panels.push_back(Wall(20.0f * float(i)));
  Use(panels);
  // 300 panels show: the first 44 gaps between them one hidden panel wide, the rest two.
  std::vector<PanelHit> hits;
  for (int i = 0, at = 0; i < 300; ++i) {
    hits.push_back({0, at, 1.0});
    at += i < 44 ? 2 : 3;
  }
  Build(hits);
  const auto ranges = Ranges(0);
  ASSERT_EQ(ranges.size(), 256u);
  // The 44 narrow gaps are filled: the first 45 shown panels and the 44 between are one range.
  EXPECT_EQ(ranges.front(), (std::pair<std::int32_t, std::int32_t>{0, 6 * 89}));
  for (std::size_t k = 1; k < ranges.size(); ++k) {
    EXPECT_EQ(ranges[k].second, 6);
    EXPECT_EQ(ranges[k].first - (ranges[k - 1].first + ranges[k - 1].second), 12);
  }
  EXPECT_EQ(list_.VertexCount(), 6 * (89 + 255));
}

}  // namespace
