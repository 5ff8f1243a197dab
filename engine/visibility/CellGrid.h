#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/visibility/Box3.h"
#include "engine/visibility/FacePanels.h"
#include "engine/visibility/OccluderPlanes.h"

// The cells between the occluder planes, built once per set of still planes. The planes across
// Y cut space into layers. Within a layer, the planes across X and Z that hold a panel there
// cut it into cells; the others are open all through the layer, so they cut nothing. No panel
// lies inside a cell, only on its faces.
struct CellAt {
  int layer, ix, iz;
};

// A layer between consecutive planes across Y, and the planes across X and Z that hold a panel
// within it: its cuts, with the outermost planes always among them.
struct CellLayer {
  std::vector<double> xs, zs;
  std::vector<int> xPlanes, zPlanes;  // the planes they are, in the still planes
  std::size_t first = 0;              // its first cell
  bool operator==(const CellLayer&) const = default;
};

class CellGrid {
 public:
  // No cells where some axis has fewer than two planes, or where there would be too many.
  void Build(const StillPlanes& planes, const FacePanelIndex& faces);
  bool Empty() const { return layers_.empty(); }
  std::size_t CellCount() const { return count_; }
  const std::vector<CellLayer>& Layers() const { return layers_; }
  // The layers' bounding planes across Y: layer l lies between ys[l] and ys[l + 1].
  const std::vector<double>& Ys() const { return ys_; }
  std::size_t Index(const CellAt& c) const {
    const CellLayer& layer = layers_[std::size_t(c.layer)];
    return layer.first + std::size_t(c.ix) * (layer.zs.size() - 1) + std::size_t(c.iz);
  }
  Box3 BoxOf(const CellAt& c) const {
    const CellLayer& layer = layers_[std::size_t(c.layer)];
    Box3 box;
    box.lo = {layer.xs[std::size_t(c.ix)], ys_[std::size_t(c.layer)], layer.zs[std::size_t(c.iz)]};
    box.hi = {layer.xs[std::size_t(c.ix) + 1], ys_[std::size_t(c.layer) + 1],
              layer.zs[std::size_t(c.iz) + 1]};
    return box;
  }

 private:
  std::vector<CellLayer> layers_;
  std::vector<double> ys_;
  std::size_t count_ = 0;
};

// The cell of `cuts` (coordinates, ascending) holding x: cuts[i] <= x < cuts[i + 1]; -1 or
// cuts.size() - 1 outside them.
inline long CellOf(const std::vector<double>& cuts, double x) {
  return long(std::upper_bound(cuts.begin(), cuts.end(), x) - cuts.begin()) - 1;
}
