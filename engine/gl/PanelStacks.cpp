#include "engine/gl/PanelStacks.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
// Everything two stacked walls share, and where the lower one ends.
auto StackKey(const PanelRecord &p, float base) {
  return std::make_tuple(p.textureId, p.x1, p.z1, p.x2, p.z2, p.tileU, p.tileV, p.height, base);
}

// A whole number of repeats up the wall puts the texture's foot at every seam,
// where the wall above starts its own; anything else would shift the picture of
// the walls above.
bool CanStack(const PanelRecord &p) {
  return p.kind == PanelRecord::Kind::Wall && p.height > 0 && std::isfinite(p.altitude) &&
         std::isfinite(p.height) && std::isfinite(p.tileV) && p.tileV == std::floor(p.tileV) &&
         p.tileV != 0;
}
}  // namespace

PanelStacks::PanelStacks(const std::vector<PanelRecord> &panels)
    : above_(panels.size(), -1), below_(panels.size(), -1) {
  std::vector<std::int32_t> order;
  for (std::size_t i = 0; i < panels.size(); ++i)
    if (CanStack(panels[i])) order.push_back(std::int32_t(i));
  auto key = [&](std::int32_t i) {
    return StackKey(panels[std::size_t(i)], panels[std::size_t(i)].altitude);
  };
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return std::make_pair(key(a), a) < std::make_pair(key(b), b);
  });
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const PanelRecord &p = panels[i];
    if (!CanStack(p)) continue;
    const auto wanted = StackKey(p, p.altitude + p.height);
    const auto at = std::lower_bound(order.begin(), order.end(), wanted,
                                     [&](std::int32_t a, const auto &k) { return key(a) < k; });
    // The first of equal walls only: two walls in one place would each be drawn
    // anyway.
    if (at == order.end() || key(*at) != wanted || below_[std::size_t(*at)] >= 0) continue;
    above_[i] = *at;
    below_[std::size_t(*at)] = std::int32_t(i);
  }
}

std::array<PanelVertex, 6> StackTriangles(const PanelRecord &first, const PanelRecord &last,
                                          int count) {
  std::array<PanelVertex, 6> corners = PanelTriangles(first);
  const float top = last.altitude + last.height;
  for (PanelVertex &c : corners)
    if (c.v != 0) {  // the top corners: a stackable wall's tileV is never 0
      c.y = top;
      c.v = first.tileV * float(count);
    }
  return corners;
}
