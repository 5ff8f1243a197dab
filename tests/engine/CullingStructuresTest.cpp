// The culling structures made at start-up for the real tower, against the same structures made
// the plain way, each step written out as directly as it reads: the same trees, planes, face
// lists and cells, to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/visibility/CellGrid.h"
#include "engine/visibility/FacePanels.h"
#include "engine/visibility/OccluderPlanes.h"
#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PanelTree.h"
#include "engine/visibility/PlaneAxes.h"
#include "tests/support/tower/HeadlessTowerView.h"

namespace {

// The tree: each node's panels split at the median of their centres along the axis where the
// centres spread most, found by nth_element on the sums lo + hi.
std::int32_t PlainNode(PanelTree& tree, const std::vector<Box3>& bounds,
                       std::vector<std::int32_t>& order, std::int32_t first, std::int32_t count) {
  // Nodes are numbered parent first, then the whole left subtree, then the right, so the root is
  // node 0. The number is kept because the recursive calls below append more nodes.
  const std::int32_t index = std::int32_t(tree.nodes.size());
  tree.nodes.emplace_back();
  tree.nodes.back().first = first;
  tree.nodes.back().count = count;
  // Counts of two or more split into two parts that each hold at least one panel, so every branch
  // ends here.
  if (count == 1) {
    const Box3& b = bounds[std::size_t(order[std::size_t(first)])];
    PanelTree::Node& leaf = tree.nodes[std::size_t(index)];
    leaf.box = b;
    leaf.panel = order[std::size_t(first)];
    // A panel with no thickness along an axis is flat at both its ends there: one lying at z = 5
    // gets bit 4 in both masks.
    for (int a = 0; a < 3; ++a)
      if (b.lo[std::size_t(a)] == b.hi[std::size_t(a)]) {
        leaf.flatLo |= std::uint8_t(1u << a);
        leaf.flatHi |= std::uint8_t(1u << a);
      }
    return index;
  }
  std::array<double, 3> clo{1e300, 1e300, 1e300}, chi{-1e300, -1e300, -1e300};
  for (std::int32_t i = first; i < first + count; ++i) {
    const Box3& b = bounds[std::size_t(order[std::size_t(i)])];
    for (std::size_t a = 0; a < 3; ++a) {
      clo[a] = std::min(clo[a], 0.5 * (b.lo[a] + b.hi[a]));
      chi[a] = std::max(chi[a], 0.5 * (b.lo[a] + b.hi[a]));
    }
  }
  // The strict comparison below keeps the lower axis on a tie: spreads of 10, 10 and 4 choose axis
  // 0.
  std::size_t axis = 0;
  for (std::size_t a = 1; a < 3; ++a)
    if (chi[a] - clo[a] > chi[axis] - clo[axis]) axis = a;
  // An odd count gives the extra panel to the right half: 5 splits into 2 and 3.
  const std::int32_t half = count / 2;
  // Only the split is fixed by the standard; the order inside each half, and the side on which
  // equal sums fall, is the library's choice. The test compares that order too, so ties must fall
  // alike in both trees.
  std::nth_element(order.begin() + first, order.begin() + first + half,
                   order.begin() + first + count, [&](std::int32_t l, std::int32_t r) {
                     const Box3& bl = bounds[std::size_t(l)];
                     const Box3& br = bounds[std::size_t(r)];
                     return bl.lo[axis] + bl.hi[axis] < br.lo[axis] + br.hi[axis];
                   });
  // Each call rearranges only its own range of the order, so the right half is still as the split
  // left it when its turn comes. Going right first would change the node numbers.
  const std::int32_t left = PlainNode(tree, bounds, order, first, half);
  const std::int32_t right = PlainNode(tree, bounds, order, first + half, count - half);
  // References are taken only after both calls, since growing the vector may move the nodes.
  PanelTree::Node& node = tree.nodes[std::size_t(index)];
  const PanelTree::Node& l = tree.nodes[std::size_t(left)];
  const PanelTree::Node& r = tree.nodes[std::size_t(right)];
  node.left = left;
  node.right = right;
  for (std::size_t a = 0; a < 3; ++a) {
    node.box.lo[a] = std::min(l.box.lo[a], r.box.lo[a]);
    node.box.hi[a] = std::max(l.box.hi[a], r.box.hi[a]);
    const std::uint8_t bit = std::uint8_t(1u << a);
    // The low end is flat only if a child that reaches it is flat there. With a flat left child at
    // 0 and the right one starting at 2, the left child's bit alone decides.
    if ((l.box.lo[a] == node.box.lo[a] && (l.flatLo & bit)) ||
        (r.box.lo[a] == node.box.lo[a] && (r.flatLo & bit)))
      node.flatLo |= bit;
    // The two masks can differ above the leaves: a flat panel at 0 beside a box from 1 to 3 gives
    // a node flat at its low end but not at its high end.
    if ((l.box.hi[a] == node.box.hi[a] && (l.flatHi & bit)) ||
        (r.box.hi[a] == node.box.hi[a] && (r.flatHi & bit)))
      node.flatHi |= bit;
  }
  return index;
}

// The bounds stay in panel order and only the list of indices is rearranged, so a leaf's panel is
// an index into the group's own list.
PanelTree PlainTree(const std::vector<PanelRecord>& panels) {
  PanelTree tree;
  // A count of zero would never reach the leaf case and would recurse without end.
  if (panels.empty()) return tree;
  std::vector<Box3> bounds;
  for (const PanelRecord& panel : panels) bounds.push_back(BoundsOf(panel));
  std::vector<std::int32_t> order;
  for (std::size_t i = 0; i < panels.size(); ++i) order.push_back(std::int32_t(i));
  PlainNode(tree, bounds, order, 0, std::int32_t(order.size()));
  // Copied after the recursion, when each node's first and count describe their final stretch of
  // it.
  tree.order = order;
  return tree;
}

// The planes: one per (axis, coordinate), found in a map, each panel's rectangle added to the
// plane it lies in as it comes.
std::array<std::vector<OccluderPlane>, 3> PlainPlanes(const std::vector<PanelGroup>& groups,
                                                      const std::vector<bool>& moving) {
  // Coordinates are compared exactly, so two that differ in the last bit make two planes. The map
  // holds positions in the vector, which stay valid as it grows.
  std::map<std::pair<int, double>, std::size_t> index;
  std::vector<OccluderPlane> all;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (moving[g]) continue;
    const auto& pos = groups[g].position;
    for (const PanelRecord& panel : *groups[g].panels) {
      const Box3 b = BoundsOf(panel);
      for (int a = 0; a < 3; ++a) {
        // A panel counts for the first axis along which it is flat, and one with thickness along
        // all three adds no plane.
        if (b.lo[std::size_t(a)] != b.hi[std::size_t(a)]) continue;
        const std::size_t u = std::size_t(kU[a]), v = std::size_t(kV[a]);
        // The number stored for a new key is the place the plane is about to take; for a known key
        // nothing changes and the earlier number comes back.
        const auto [it, added] = index.try_emplace({a, b.lo[std::size_t(a)] + pos[std::size_t(a)]},
                                                   all.size());
        if (added) all.emplace_back(a, b.lo[std::size_t(a)] + pos[std::size_t(a)]);
        all[it->second].AddRect(b.lo[u] + pos[u], b.hi[u] + pos[u], b.lo[v] + pos[v],
                                b.hi[v] + pos[v]);
        break;
      }
    }
  }
  std::array<std::vector<OccluderPlane>, 3> byAxis;
  for (const auto& [key, i] : index) {  // in the order of the keys: by axis, then coordinate
    // Finished once all rectangles are in, and before the copy, so that the copy is complete.
    all[i].Finish();
    byAxis[std::size_t(key.first)].push_back(all[i]);
  }
  return byAxis;
}

// The panels of each plane: pushed as they come, then sorted by their low end along Y, or Z
// for floors.
std::array<std::vector<PlanePanels>, 3> PlainFaces(const std::vector<PanelGroup>& groups,
                                                   const std::vector<bool>& moving,
                                                   const StillPlanes& still) {
  std::array<std::vector<PlanePanels>, 3> byPlane;
  for (std::size_t a = 0; a < 3; ++a) {
    // One list for each still plane, so a list and its plane share the same axis and index.
    byPlane[a].resize(still.byAxis[a].size());
    for (PlanePanels& list : byPlane[a]) list.along = a == 0 ? 0 : 1;
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (moving[g]) continue;
    const auto& panels = *groups[g].panels;
    for (std::size_t p = 0; p < panels.size(); ++p) {
      const Box3 b = BoundsOf(panels[p]);
      Box3 box;
      // Flatness is judged on the shifted box here, whereas the planes above judge it before the
      // shift.
      for (std::size_t k = 0; k < 3; ++k) {
        box.lo[k] = b.lo[k] + groups[g].position[k];
        box.hi[k] = b.hi[k] + groups[g].position[k];
      }
      std::size_t a = 0;
      while (a < 3 && box.lo[a] != box.hi[a]) ++a;
      if (a == 3) continue;
      const auto& planes = still.byAxis[a];
      // Exact equality finds the plane because both sides come from the same sum: a panel at 2.5
      // in a group at 10 gives 12.5 in each.
      std::size_t i = 0;
      while (i < planes.size() && planes[i].Coord() != box.lo[a]) ++i;
      if (i == planes.size()) continue;
      const std::size_t u = std::size_t(kU[a]), v = std::size_t(kV[a]);
      PlanePanels& list = byPlane[a][i];
      list.panels.push_back({std::int32_t(g), std::int32_t(p),
                             {box.lo[u], box.hi[u], box.lo[v], box.hi[v]}, box,
                             std::uint8_t(1u << a)});
      const std::size_t along = list.along == 0 ? u : v;
      // The longest extent along the sorted direction bounds how far below a height a panel
      // reaching it can start: with a tallest of 3, one that ends above 10 starts above 7.
      list.tallest = std::max(list.tallest, box.hi[along] - box.lo[along]);
    }
  }
  // Panels with equal low ends may be put in any order by the sort, yet the test compares entry by
  // entry, so ties must come out alike too.
  for (auto& axis : byPlane)
    for (PlanePanels& list : axis)
      std::sort(list.panels.begin(), list.panels.end(),
                [&](const FacePanel& l, const FacePanel& r) { return list.Low(l) < list.Low(r); });
  return byPlane;
}

// The cells: for each layer between consecutive planes across Y, each plane across X or Z that
// is outermost or has a panel reaching into the layer, every panel tried.
std::vector<CellLayer> PlainLayers(const StillPlanes& still, const FacePanelIndex& faces) {
  const auto& ys = still.byAxis[1];
  // Needs at least one plane across Y, since the unsigned size would wrap at zero; the test checks
  // that the grid is not empty before calling. Five planes bound four layers.
  std::vector<CellLayer> layers(ys.size() - 1);
  std::size_t total = 0;
  for (std::size_t l = 0; l + 1 < ys.size(); ++l) {
    const double y0 = ys[l].Coord(), y1 = ys[l + 1].Coord();
    for (std::size_t axis : {std::size_t(0), std::size_t(2)}) {
      const auto& planes = still.byAxis[axis];
      for (std::size_t i = 0; i < planes.size(); ++i) {
        const PlanePanels& list = faces.byPlane[axis][i];
        const bool reaches =
            std::any_of(list.panels.begin(), list.panels.end(), [&](const FacePanel& p) {
              // Both comparisons are strict, so touching is not reaching: a panel from 0 to 4 is
              // in the layer from 0 to 4 but not in the one from 4 to 8.
              return list.Low(p) < y1 && list.High(p) > y0;
            });
        // Keeping the first and last plane makes every layer span the full width and depth.
        // Coordinate and plane index are pushed together, so entry k of one list belongs to entry
        // k of the other.
        if (i == 0 || i + 1 == planes.size() || reaches) {
          (axis == 0 ? layers[l].xs : layers[l].zs).push_back(planes[i].Coord());
          (axis == 0 ? layers[l].xPlanes : layers[l].zPlanes).push_back(int(i));
        }
      }
    }
    // Cells are numbered through all layers: a first layer with 4 cuts in X and 3 in Z has 3 * 2 =
    // 6 cells, so the next starts at 6.
    layers[l].first = total;
    total += (layers[l].xs.size() - 1) * (layers[l].zs.size() - 1);
  }
  return layers;
}

// A plane's grid made from its rectangles cell by cell: the cuts are the rectangles' ends, a
// cell is covered when a rectangle holds its centre, and each prefix sum counts the uncovered
// cells below and left of it one by one.
void ExpectPlainGrid(const OccluderPlane& plane) {
  std::vector<double> us, vs;
  for (const Rect2& r : plane.Rects()) {
    for (double u : {r.u0, r.u1})
      if (std::find(us.begin(), us.end(), u) == us.end()) us.push_back(u);
    for (double v : {r.v0, r.v1})
      if (std::find(vs.begin(), vs.end(), v) == vs.end()) vs.push_back(v);
  }
  std::sort(us.begin(), us.end());
  std::sort(vs.begin(), vs.end());
  ASSERT_EQ(plane.UCuts(), us);
  ASSERT_EQ(plane.VCuts(), vs);
  // A plane without rectangles has no cuts, and subtracting one from zero would wrap.
  const std::size_t nu = us.empty() ? 0 : us.size() - 1, nv = vs.empty() ? 0 : vs.size() - 1;
  std::vector<char> covered(nu * nv, 0);
  for (std::size_t i = 0; i < nu; ++i)
    for (std::size_t j = 0; j < nv; ++j) {
      // Testing the centre is enough, because every rectangle end is a cut and none runs through
      // the inside of a cell. Ends 0 to 4 and 2 to 6 give cuts 0, 2, 4, 6, and the centre 3 lies
      // in both.
      const double u = 0.5 * (us[i] + us[i + 1]), v = 0.5 * (vs[j] + vs[j + 1]);
      for (const Rect2& r : plane.Rects())
        if (r.u0 < u && u < r.u1 && r.v0 < v && v < r.v1) covered[i * nv + j] = 1;
    }
  ASSERT_EQ(plane.CoveredCells(), covered);
  // One row and column more than the cells, so entries with i or j of 0 are zero. Four entries
  // then give the uncovered cells in any block of cells, and a result of 0 means the block is
  // wholly covered.
  std::vector<int> sums((nu + 1) * (nv + 1), 0);
  for (std::size_t i = 0; i <= nu; ++i)
    for (std::size_t j = 0; j <= nv; ++j)
      for (std::size_t a = 0; a < i; ++a)
        for (std::size_t b = 0; b < j; ++b) sums[i * (nv + 1) + j] += covered[a * nv + b] ? 0 : 1;
  ASSERT_EQ(plane.UncoveredSums(), sums);
}

void ExpectSameBox(const Box3& made, const Box3& plain) {
  EXPECT_EQ(made.lo, plain.lo);
  EXPECT_EQ(made.hi, plain.hi);
}

TEST(CullingStructuresTest, TheTowersTreesAreTheOnesMadeThePlainWay) {
  const HeadlessTowerView view(64, 48);
  const std::vector<PanelGroup> groups = view.PanelGroups();
  // Keeps the loop below from passing with nothing to compare.
  ASSERT_GE(groups.size(), 2u);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE(g);
    const PanelTree made = PanelTree::Build(*groups[g].panels);
    const PanelTree plain = PlainTree(*groups[g].panels);
    // Must stop on a mismatch, since the loop uses one index for both node lists.
    ASSERT_EQ(made.nodes.size(), plain.nodes.size());
    EXPECT_EQ(made.order, plain.order);
    for (std::size_t n = 0; n < made.nodes.size(); ++n) {
      const PanelTree::Node& a = made.nodes[n];
      const PanelTree::Node& b = plain.nodes[n];
      ExpectSameBox(a.box, b.box);
      EXPECT_EQ(a.flatLo, b.flatLo);
      EXPECT_EQ(a.flatHi, b.flatHi);
      EXPECT_EQ(a.left, b.left);
      EXPECT_EQ(a.right, b.right);
      EXPECT_EQ(a.panel, b.panel);
      EXPECT_EQ(a.first, b.first);
      EXPECT_EQ(a.count, b.count);
    }
  }
}

TEST(CullingStructuresTest, TheTowersPlanesFacesAndCellsAreTheOnesMadeThePlainWay) {
  const HeadlessTowerView view(64, 48);
  const std::vector<PanelGroup> groups = view.PanelGroups();
  std::vector<std::array<double, 3>> at;
  for (const PanelGroup& group : groups) at.push_back(group.position);
  // All the groups still, as at start-up, and each in turn moving, as the car does.
  std::vector<std::vector<bool>> cases{std::vector<bool>(groups.size(), false)};
  // Three groups make four cases: none moving, then each one alone.
  for (std::size_t g = 0; g < groups.size(); ++g) {
    cases.emplace_back(groups.size(), false);
    cases.back()[g] = true;
  }
  for (const std::vector<bool>& moving : cases) {
    // Shows which group moves in a failure message; the number of groups stands for none.
    SCOPED_TRACE(std::find(moving.begin(), moving.end(), true) - moving.begin());
    StillPlanes still;
    still.Build(groups, at, moving);
    const auto plainPlanes = PlainPlanes(groups, moving);
    std::size_t count = 0;
    for (std::size_t a = 0; a < 3; ++a) {
      ASSERT_EQ(still.byAxis[a].size(), plainPlanes[a].size());
      count += plainPlanes[a].size();
      for (std::size_t i = 0; i < plainPlanes[a].size(); ++i) {
        EXPECT_TRUE(still.byAxis[a][i] == plainPlanes[a][i]) << a << " " << i;
        // The loop variable refers to the element itself, so its address tells the first case,
        // with all groups still, from the rest.
        if (&moving == &cases.front()) {
          ExpectPlainGrid(still.byAxis[a][i]);
        }
      }
    }
    if (&moving == &cases.front()) {
      EXPECT_GT(count, 300u);  // the whole tower's
    }

    FacePanelIndex faces;
    faces.Build(groups, at, moving, still);
    EXPECT_TRUE(faces.whole);
    // Given the engine's planes, already compared with the plain ones, so that both sets of lists
    // follow the same plane indices.
    const auto plainFaces = PlainFaces(groups, moving, still);
    for (std::size_t a = 0; a < 3; ++a) {
      ASSERT_EQ(faces.byPlane[a].size(), plainFaces[a].size());
      for (std::size_t i = 0; i < plainFaces[a].size(); ++i) {
        const PlanePanels& made = faces.byPlane[a][i];
        const PlanePanels& plain = plainFaces[a][i];
        EXPECT_EQ(made.along, plain.along);
        EXPECT_EQ(made.tallest, plain.tallest);
        ASSERT_EQ(made.panels.size(), plain.panels.size());
        for (std::size_t k = 0; k < plain.panels.size(); ++k) {
          EXPECT_EQ(made.panels[k].group, plain.panels[k].group);
          EXPECT_EQ(made.panels[k].panel, plain.panels[k].panel);
          EXPECT_TRUE(made.panels[k].rect == plain.panels[k].rect);
          ExpectSameBox(made.panels[k].box, plain.panels[k].box);
          EXPECT_EQ(made.panels[k].flat, plain.panels[k].flat);
        }
      }
    }

    CellGrid grid;
    // Built last, because it reads both the planes and the face lists.
    grid.Build(still, faces);
    ASSERT_FALSE(grid.Empty());
    std::vector<double> ys;
    for (const OccluderPlane& plane : still.byAxis[1]) ys.push_back(plane.Coord());
    EXPECT_EQ(grid.Ys(), ys);
    const std::vector<CellLayer> layers = PlainLayers(still, faces);
    ASSERT_EQ(grid.Layers().size(), layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l)
      EXPECT_TRUE(grid.Layers()[l] == layers[l]) << l;
    // The last layer's start plus its own cells: starting at 40 with 5 and 4 cuts gives 40 + 4 * 3
    // = 52.
    EXPECT_EQ(grid.CellCount(), layers.back().first + (layers.back().xs.size() - 1) *
                                                           (layers.back().zs.size() - 1));
  }
}

}  // namespace
