/*
 * Builds the tree from the top down by halving a shared array of panel numbers, each call
 * reordering only its own range, which is what keeps each subtree's panels contiguous. Boxes and
 * flat bits are then filled in from the leaves up, as the calls return.
 */
#include "engine/visibility/PanelTree.h"

#include <algorithm>
#include <array>

#include "engine/visibility/PanelGeometry.h"

namespace {
// Each panel's bounds, and the sums lo + hi of them along each axis: twice its centre.
struct Extents {
  // Both are indexed by panel number, not by place in the order, so they stay valid while the
  // order is shuffled.
  std::vector<Box3> bounds;
  std::vector<std::array<double, 3>> twice;
};

// Adds the node before its children, so the root gets index 0. The count must be at least 1, which
// Build ensures by returning early for an empty list.
std::int32_t BuildNode(PanelTree& tree, const Extents& extents, std::vector<std::int32_t>& order,
                       std::int32_t first, std::int32_t count) {
  const std::vector<Box3>& bounds = extents.bounds;
  const std::vector<std::array<double, 3>>& twice = extents.twice;
  using Node = PanelTree::Node;
  const std::int32_t index = std::int32_t(tree.nodes.size());
  tree.nodes.emplace_back();
  tree.nodes.back().first = first;
  tree.nodes.back().count = count;
  if (count == 1) {
    const Box3& b = bounds[std::size_t(order[std::size_t(first)])];
    Node& leaf = tree.nodes[std::size_t(index)];
    leaf.box.lo = b.lo;
    leaf.box.hi = b.hi;
    leaf.panel = order[std::size_t(first)];
    for (int a = 0; a < 3; ++a)
      if (b.lo[a] == b.hi[a]) {
        // A flat panel's two faces along this axis coincide, so it lies in both.
        leaf.flatLo |= std::uint8_t(1u << a);
        leaf.flatHi |= std::uint8_t(1u << a);
      }
    return index;
  }
  // Split at the median of the panel centres along the axis where they spread most (the
  // spread of the sums lo + hi is twice theirs, exactly).
  const std::array<double, 3>& t0 = twice[std::size_t(order[std::size_t(first)])];
  double lo0 = t0[0], lo1 = t0[1], lo2 = t0[2];
  double hi0 = lo0, hi1 = lo1, hi2 = lo2;
  for (std::int32_t i = first + 1; i < first + count; ++i) {
    const std::array<double, 3>& t = twice[std::size_t(order[std::size_t(i)])];
    lo0 = std::min(lo0, t[0]);
    hi0 = std::max(hi0, t[0]);
    lo1 = std::min(lo1, t[1]);
    hi1 = std::max(hi1, t[1]);
    lo2 = std::min(lo2, t[2]);
    hi2 = std::max(hi2, t[2]);
  }
  const std::array<double, 3> spread{hi0 - lo0, hi1 - lo1, hi2 - lo2};
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (spread[std::size_t(a)] > spread[std::size_t(axis)]) axis = a;
  // From 2 panels up neither half is empty (5 split into 2 and 3), so the recursion ends even
  // where all centres coincide.
  const std::int32_t half = count / 2;
  const std::size_t k = std::size_t(axis);
  std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                   [&](std::int32_t l, std::int32_t r) {
                     return twice[std::size_t(l)][k] < twice[std::size_t(r)][k];
                   });
  const std::int32_t left = BuildNode(tree, extents, order, first, half);
  const std::int32_t right = BuildNode(tree, extents, order, first + half, count - half);
  // References into the nodes are taken only now, as the calls above append to that vector.
  Node& node = tree.nodes[std::size_t(index)];
  const Node& l = tree.nodes[std::size_t(left)];
  const Node& r = tree.nodes[std::size_t(right)];
  node.left = left;
  node.right = right;
  for (int a = 0; a < 3; ++a) {
    node.box.lo[a] = std::min(l.box.lo[a], r.box.lo[a]);
    node.box.hi[a] = std::max(l.box.hi[a], r.box.hi[a]);
    const std::uint8_t bit = std::uint8_t(1u << a);
    // A child's bit counts only where its face is also the parent's: with lo faces at 0 and 2, a
    // panel in the plane at 2 is inside the parent's box, not on its face. The exact comparison is
    // sound because min and max return one of their arguments unchanged.
    if ((l.box.lo[a] == node.box.lo[a] && (l.flatLo & bit)) ||
        (r.box.lo[a] == node.box.lo[a] && (r.flatLo & bit)))
      node.flatLo |= bit;
    if ((l.box.hi[a] == node.box.hi[a] && (l.flatHi & bit)) ||
        (r.box.hi[a] == node.box.hi[a] && (r.flatHi & bit)))
      node.flatHi |= bit;
  }
  return index;
}
}  // namespace

PanelTree PanelTree::Build(const std::vector<PanelRecord>& panels) {
  PanelTree tree;
  if (panels.empty()) return tree;
  std::vector<std::int32_t> order(panels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = std::int32_t(i);
  // One panel per leaf makes 2n - 1 nodes, so 5 panels need 9 of the 10 reserved.
  tree.nodes.reserve(panels.size() * 2);
  Extents extents;
  extents.bounds.resize(panels.size());
  extents.twice.resize(panels.size());
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const Box3 b = BoundsOf(panels[i]);
    extents.bounds[i] = b;
    for (std::size_t a = 0; a < 3; ++a) extents.twice[i][a] = b.lo[a] + b.hi[a];
  }
  BuildNode(tree, extents, order, 0, std::int32_t(order.size()));
  tree.order = std::move(order);
  return tree;
}
