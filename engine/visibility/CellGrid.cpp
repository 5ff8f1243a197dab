#include "engine/visibility/CellGrid.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {
constexpr std::size_t kMostCells = std::size_t(1) << 22;
}  // namespace

void CellGrid::Build(const StillPlanes& still, const FacePanelIndex& faces) {
  layers_.clear();
  count_ = 0;
  const auto& ys = still.byAxis[1];
  ys_.clear();
  ys_.reserve(ys.size());
  for (const OccluderPlane& plane : ys) ys_.push_back(plane.Coord());
  if (ys.size() < 2 || still.byAxis[0].size() < 2 || still.byAxis[2].size() < 2) return;
  const std::size_t layerCount = ys.size() - 1;
  layers_.resize(layerCount);
  // A plane across X or Z cuts a layer when one of its panels reaches into it; both keep
  // their panels sorted along Y (PlanePanels::Along). The layers rise, and so do the ends of
  // the range of panels that may reach into each: one pass over a plane's panels serves all
  // the layers. The cuts are found plane by plane, then filed layer by layer.
  std::vector<std::array<std::int32_t, 2>> cuts;  // layer, plane
  std::vector<std::size_t> counts(layerCount);
  for (int axis : {0, 2}) {
    cuts.clear();
    std::fill(counts.begin(), counts.end(), 0);
    const auto& planes = still.byAxis[std::size_t(axis)];
    for (std::size_t i = 0; i < planes.size(); ++i) {
      const bool always = i == 0 || i + 1 == planes.size();
      const PlanePanels& list = faces.byPlane[std::size_t(axis)][i];
      const std::vector<FacePanel>& panels = list.panels;
      std::size_t from = 0, to = 0;
      for (std::size_t l = 0; l < layers_.size(); ++l) {
        const double y0 = ys[l].Coord(), y1 = ys[l + 1].Coord();
        bool reaches = always;
        if (!reaches) {
          const double low = y0 - list.tallest;
          while (from < panels.size() && list.Low(panels[from]) < low) ++from;
          if (to < from) to = from;
          while (to < panels.size() && list.Low(panels[to]) < y1) ++to;
          for (std::size_t k = from; k < to && !reaches; ++k) reaches = list.High(panels[k]) > y0;
        }
        if (!reaches) continue;
        cuts.push_back({std::int32_t(l), std::int32_t(i)});
        ++counts[l];
      }
    }
    for (std::size_t l = 0; l < layerCount; ++l) {
      CellLayer& layer = layers_[l];
      (axis == 0 ? layer.xs : layer.zs).reserve(counts[l]);
      (axis == 0 ? layer.xPlanes : layer.zPlanes).reserve(counts[l]);
    }
    for (const auto& [l, i] : cuts) {
      CellLayer& layer = layers_[std::size_t(l)];
      (axis == 0 ? layer.xs : layer.zs).push_back(planes[std::size_t(i)].Coord());
      (axis == 0 ? layer.xPlanes : layer.zPlanes).push_back(int(i));
    }
  }
  std::size_t total = 0;
  for (CellLayer& layer : layers_) {
    layer.first = total;
    total += (layer.xs.size() - 1) * (layer.zs.size() - 1);
  }
  if (total > kMostCells) {
    layers_.clear();  // past this, the cells would cost more memory than they save time
    return;
  }
  count_ = total;
}
