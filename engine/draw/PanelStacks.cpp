#include "engine/draw/PanelStacks.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {
// Everything two stacked walls share, and where the lower one ends.
struct StackKey {
  std::int32_t texture;
  std::array<float, 8> shape;  // x1, z1, x2, z2, tileU, tileV, height, base
  bool operator==(const StackKey& o) const { return texture == o.texture && shape == o.shape; }
};
// Plus zero makes -0 and 0 one key, as they are one place.
StackKey KeyOf(const PanelRecord& p, float base) {
  return {p.textureId,
          {p.x1 + 0.0f, p.z1 + 0.0f, p.x2 + 0.0f, p.z2 + 0.0f, p.tileU + 0.0f, p.tileV + 0.0f,
           p.height + 0.0f, base + 0.0f}};
}
struct KeyHash {
  std::size_t operator()(const StackKey& k) const {
    std::uint64_t h = std::uint32_t(k.texture);
    for (const float f : k.shape) {
      std::uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 0x100000001b3ull;  // FNV-1a over the words
    }
    return std::size_t(h ^ (h >> 29));
  }
};

// A whole number of repeats up the wall puts the texture's foot at every seam, where the wall
// above starts its own; anything else would shift the picture of the walls above.
bool CanStack(const PanelRecord& p) {
  return p.kind == PanelRecord::Kind::Wall && p.height > 0 && std::isfinite(p.altitude) &&
         std::isfinite(p.height) && std::isfinite(p.tileV) && p.tileV == std::floor(p.tileV) &&
         p.tileV != 0;
}
}  // namespace

PanelStacks::PanelStacks(const std::vector<PanelRecord>& panels)
    : above_(panels.size(), -1), below_(panels.size(), -1) {
  // The first wall to start at each key: two walls in one place would each be drawn anyway.
  std::unordered_map<StackKey, std::int32_t, KeyHash> starts;
  starts.reserve(panels.size());
  for (std::size_t i = 0; i < panels.size(); ++i)
    if (CanStack(panels[i]))
      starts.try_emplace(KeyOf(panels[i], panels[i].altitude), std::int32_t(i));
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const PanelRecord& p = panels[i];
    if (!CanStack(p)) continue;
    const auto at = starts.find(KeyOf(p, p.altitude + p.height));
    if (at == starts.end() || below_[std::size_t(at->second)] >= 0) continue;
    above_[i] = at->second;
    below_[std::size_t(at->second)] = std::int32_t(i);
  }
}

std::array<PanelVertex, 6> StackTriangles(const PanelRecord& first, const PanelRecord& last,
                                          int count) {
  std::array<PanelVertex, 6> corners = PanelTriangles(first);
  const float top = last.altitude + last.height;
  for (PanelVertex& c : corners)
    if (c.v != 0) {  // the top corners: a stackable wall's tileV is never 0
      c.y = top;
      c.v = first.tileV * float(count);
    }
  return corners;
}
