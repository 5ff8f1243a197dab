/*
 * Checks the tree built over a list of panels against bounds worked out by hand. Each table case
 * is built once; the root is compared with expected values, then the walk over the nodes compares
 * each box with the union of its panels' bounds. A node names its panels as a range in the tree's
 * order array, which holds panel indices, so the checks on that array and on the children's ranges
 * support those on the boxes.
 */
#include "engine/visibility/PanelTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/visibility/TinyRooms.h"

namespace {

using tiny::Floor;
using tiny::Wall;

struct TreeCase {
  const char* name;
  std::vector<PanelRecord> panels;
  std::vector<Box3> bounds;  // each panel's, worked out by hand
  Box3 root;
  // One bit per axis, 1 for x, 2 for y and 4 for z, set where a panel lies flat in that side of
  // the root's box. A panel that meets the side only by its edge does not set it: the wall's top
  // at y 10 leaves the high side at 0.
  std::uint8_t rootFlatLo, rootFlatHi;
  std::set<std::int32_t> firstChild;  // the panels under the root's left child
};

// The union of the bounds of the panels order[first, first + count).
Box3 UnionOf(const TreeCase& c, const PanelTree& tree, const PanelTree::Node& node) {
  // Starts inside out, so that the first panel sets both corners.
  Box3 u{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
  for (std::int32_t i = node.first; i < node.first + node.count; ++i) {
    const Box3& b = c.bounds[std::size_t(tree.order[std::size_t(i)])];
    for (std::size_t a = 0; a < 3; ++a) {
      u.lo[a] = std::min(u.lo[a], b.lo[a]);
      u.hi[a] = std::max(u.hi[a], b.hi[a]);
    }
  }
  return u;
}

TEST(PanelTreeTest, EachNodeBoundsItsPanelsSplitWhereTheirCentresSpreadMost) {
  const TreeCase cases[] = {
      {"four walls along X: split in x, two a side",
       {Wall(0, 0, 10, 0, 0, 10), Wall(60, 0, 70, 0, 0, 10), Wall(20, 0, 30, 0, 0, 10),
        Wall(40, 0, 50, 0, 0, 10)},
       {{{0, 0, 0}, {10, 10, 0}}, {{60, 0, 0}, {70, 10, 0}}, {{20, 0, 0}, {30, 10, 0}},
        {{40, 0, 0}, {50, 10, 0}}},
       {{0, 0, 0}, {70, 10, 0}},
       4,  // all in the plane z = 0
       4,
       {0, 2}},
      {"a floor and a wall on its edge: flat below in y (the floor) and in z (the wall)",
       {Floor(0, 0, 10, 10, 0), Wall(0, 0, 10, 0, 0, 10)},
       {{{0, 0, 0}, {10, 0, 10}}, {{0, 0, 0}, {10, 10, 0}}},
       {{0, 0, 0}, {10, 10, 10}},
       2 | 4,
       0,
       {0}},
      {"one wall across X: a leaf, flat both ways in x",
       {Wall(5, -2, 5, 3, 1, 4)},
       {{{5, 1, -2}, {5, 5, 3}}},
       {{5, 1, -2}, {5, 5, 3}},
       1,
       1,
       {}},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PanelTree tree = PanelTree::Build(c.panels);
    // One panel to a leaf and two children to an inner node: four panels make 4 + 3 = 7 nodes.
    ASSERT_EQ(tree.nodes.size(), 2 * c.panels.size() - 1);
    const PanelTree::Node& root = tree.nodes[0];
    EXPECT_EQ(root.box.lo, c.root.lo);
    EXPECT_EQ(root.box.hi, c.root.hi);
    EXPECT_EQ(root.flatLo, c.rootFlatLo);
    EXPECT_EQ(root.flatHi, c.rootFlatHi);
    EXPECT_EQ(root.count, std::int32_t(c.panels.size()));
    std::vector<std::int32_t> sorted = tree.order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], std::int32_t(i));
    for (const PanelTree::Node& node : tree.nodes) {
      const Box3 u = UnionOf(c, tree, node);
      EXPECT_EQ(node.box.lo, u.lo);
      EXPECT_EQ(node.box.hi, u.hi);
      // A negative left child marks a leaf.
      if (node.left < 0) {
        EXPECT_EQ(node.count, 1);
        EXPECT_EQ(node.panel, tree.order[std::size_t(node.first)]);
        continue;
      }
      const PanelTree::Node& l = tree.nodes[std::size_t(node.left)];
      const PanelTree::Node& r = tree.nodes[std::size_t(node.right)];
      // The children split the parent's range with no gap or overlap, the left one first.
      EXPECT_EQ(l.first, node.first);
      EXPECT_EQ(r.first, l.first + l.count);
      EXPECT_EQ(l.count + r.count, node.count);
    }
    if (root.left >= 0) {
      const PanelTree::Node& l = tree.nodes[std::size_t(root.left)];
      const std::set<std::int32_t> under(tree.order.begin() + l.first,
                                         tree.order.begin() + l.first + l.count);
      // Four walls have x centres 5, 65, 25 and 45, so the lower half is panels 0 and 2. The floor
      // and wall centres, (5, 0, 5) and (5, 5, 0), spread equally in y and z; the floor expected
      // here is the lower in y.
      EXPECT_EQ(under, c.firstChild);
    }
  }
}

TEST(PanelTreeTest, NoPanelsMakeNoNodes) {
  const PanelTree tree = PanelTree::Build({});
  EXPECT_TRUE(tree.nodes.empty());
  EXPECT_TRUE(tree.order.empty());
}

}  // namespace
