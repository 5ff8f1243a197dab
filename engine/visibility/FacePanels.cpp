/*
 * Files each flat panel of the still groups under the occluder plane it lies in, and reads off the
 * panels that may reach into an interval along that plane. Build matches panels to planes by exact
 * coordinate, so it needs planes already sorted and made from the same positions. List i of an
 * axis stands for plane i of that axis, so planes added or erased later call for a new Build.
 * Along relies on what Build leaves: lists sorted by low end, and the greatest extent in each.
 */
#include "engine/visibility/FacePanels.h"

#include <algorithm>

#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PlaneAxes.h"

std::pair<std::vector<FacePanel>::const_iterator, std::vector<FacePanel>::const_iterator>
PlanePanels::Along(double lo, double hi) const {
  // With lo 10 and tallest 3, a panel starting at 6 ends by 9 and is passed over. One starting at
  // 8 is kept even if it is 1 long and ends at 9, so the range may still hold panels that miss the
  // interval.
  const auto from = std::lower_bound(panels.begin(), panels.end(), lo - tallest,
                                     [&](const FacePanel& p, double x) { return Low(p) < x; });
  const auto to = std::lower_bound(from, panels.end(), hi,
                                   [&](const FacePanel& p, double x) { return Low(p) < x; });
  return {from, to};
}

void FacePanelIndex::Build(const std::vector<PanelGroup>& groups,
                           const std::vector<std::array<double, 3>>& builtAt,
                           const std::vector<bool>& moving, const StillPlanes& still) {
  // Each panel's box and plane found first, so that each plane's list is made in one go.
  struct Found {
    Box3 box;
    std::int32_t group, panel;
    std::int32_t axis, plane;
  };
  std::size_t count = 0;
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (!moving[g]) count += groups[g].panels->size();
  std::vector<Found> found;
  found.reserve(count);
  std::array<std::vector<std::int32_t>, 3> sizes;
  for (std::size_t a = 0; a < 3; ++a) sizes[a].assign(still.byAxis[a].size(), 0);
  whole = true;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (moving[g]) continue;
    const auto& panels = *groups[g].panels;
    const auto& pos = builtAt[g];
    for (std::size_t p = 0; p < panels.size(); ++p) {
      const PanelBounds b = BoundsOf(panels[p]);
      Box3 box;
      for (std::size_t k = 0; k < 3; ++k) {
        box.lo[k] = b.lo[k] + pos[k];
        box.hi[k] = b.hi[k] + pos[k];
      }
      // A panel with no extent along two axes goes under the lower-numbered one.
      int a = 0;
      while (a < 3 && box.lo[std::size_t(a)] != box.hi[std::size_t(a)]) ++a;
      if (a == 3) {
        whole = false;  // a slanted panel: it lies in no plane
        continue;
      }
      const auto& planes = still.byAxis[std::size_t(a)];
      const auto it = std::lower_bound(planes.begin(), planes.end(), box.lo[std::size_t(a)], ByCoord);
      // Equality without a tolerance works because StillPlanes forms its coordinates by the same
      // sum of bound and position.
      if (it == planes.end() || it->Coord() != box.lo[std::size_t(a)]) {
        whole = false;
        continue;
      }
      const std::int32_t plane = std::int32_t(it - planes.begin());
      found.push_back({box, std::int32_t(g), std::int32_t(p), a, plane});
      ++sizes[std::size_t(a)][std::size_t(plane)];
    }
  }
  for (std::size_t a = 0; a < 3; ++a) {
    auto& lists = byPlane[a];
    lists.resize(still.byAxis[a].size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
      PlanePanels& list = lists[i];
      list.along = a == 0 ? 0 : 1;  // Y, or Z for floors
      list.panels.clear();
      list.panels.reserve(std::size_t(sizes[a][i]));
      list.tallest = 0;
    }
  }
  for (const Found& f : found) {
    const std::size_t a = std::size_t(f.axis);
    const Box3& box = f.box;
    const std::size_t u = std::size_t(kU[a]), v = std::size_t(kV[a]);
    PlanePanels& list = byPlane[a][std::size_t(f.plane)];
    list.panels.push_back({f.group, f.panel, {box.lo[u], box.hi[u], box.lo[v], box.hi[v]}, box,
                           std::uint8_t(1u << a)});
    const std::size_t along = list.along == 0 ? u : v;
    list.tallest = std::max(list.tallest, box.hi[along] - box.lo[along]);
  }
  // Sorted only once filled, by the coordinate each list runs along; the binary searches in Along
  // fail without this order.
  for (auto& axis : byPlane)
    for (PlanePanels& list : axis)
      std::sort(list.panels.begin(), list.panels.end(),
                [&](const FacePanel& l, const FacePanel& r) { return list.Low(l) < list.Low(r); });
}
