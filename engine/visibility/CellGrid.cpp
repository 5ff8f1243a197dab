#include "engine/visibility/CellGrid.h"

#include <algorithm>

namespace {
constexpr std::size_t kMostCells = std::size_t(1) << 22;
}  // namespace

void CellGrid::Build(const StillPlanes& still, const FacePanelIndex& faces) {
  layers_.clear();
  count_ = 0;
  const auto& ys = still.byAxis[1];
  ys_.clear();
  for (const OccluderPlane& plane : ys) ys_.push_back(plane.Coord());
  if (ys.size() < 2 || still.byAxis[0].size() < 2 || still.byAxis[2].size() < 2) return;
  // A plane across X or Z cuts a layer when one of its panels reaches into it; both keep
  // their panels sorted along Y.
  auto reaches = [&](int axis, std::size_t plane, double y0, double y1) {
    const PlanePanels& list = faces.byPlane[std::size_t(axis)][plane];
    const auto [from, to] = list.Along(y0, y1);
    return std::any_of(from, to, [&](const FacePanel& p) { return list.High(p) > y0; });
  };
  std::size_t total = 0;
  layers_.resize(ys.size() - 1);
  for (std::size_t l = 0; l + 1 < ys.size(); ++l) {
    CellLayer& layer = layers_[l];
    const double y0 = ys[l].Coord(), y1 = ys[l + 1].Coord();
    for (int axis : {0, 2}) {
      const auto& planes = still.byAxis[std::size_t(axis)];
      std::vector<double>& cuts = axis == 0 ? layer.xs : layer.zs;
      std::vector<int>& index = axis == 0 ? layer.xPlanes : layer.zPlanes;
      for (std::size_t i = 0; i < planes.size(); ++i)
        if (i == 0 || i + 1 == planes.size() || reaches(axis, i, y0, y1)) {
          cuts.push_back(planes[i].Coord());
          index.push_back(int(i));
        }
    }
    layer.first = total;
    total += (layer.xs.size() - 1) * (layer.zs.size() - 1);
  }
  if (total > kMostCells) {
    layers_.clear();  // past this, the cells would cost more memory than they save time
    return;
  }
  count_ = total;
}
