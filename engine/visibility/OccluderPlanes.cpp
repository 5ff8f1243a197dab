/*
 * Gathers flat panels into occluder planes, one for each axis and coordinate. StillPlanes::Build
 * makes the whole set anew, Change edits it and finishes only the planes it touched, and
 * MovingPlanes::Build makes an unsorted set with a box round its panels. Their rectangles all come
 * from ForEachPanelRect, so a panel at the same position gives the same numbers again, which
 * Change needs to find what was added before. The still planes must stay sorted along each axis,
 * as lookups search them by halves.
 */
#include "engine/visibility/OccluderPlanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/Rect2.h"

namespace {
// Each panel's rectangle in the plane across the axis in which it is flat, with the group's
// position added: `take(axis, coordinate, rectangle)`.
template <typename Take>
void ForEachPanelRect(const std::vector<PanelRecord>& panels, const std::array<double, 3>& pos,
                      Take&& take) {
  for (const PanelRecord& panel : panels) {
    const PanelBounds b = BoundsOf(panel);
    for (int a = 0; a < 3; ++a) {
      // A slanted panel is flat along no axis and is never handed on. One flat along two axes is
      // handed on once, for the first.
      if (b.lo[a] != b.hi[a]) continue;
      const int u = kU[a], v = kV[a];
      take(a, b.lo[a] + pos[a],
           Rect2{b.lo[u] + pos[u], b.hi[u] + pos[u], b.lo[v] + pos[v], b.hi[v] + pos[v]});
      break;
    }
  }
}
}  // namespace

void StillPlanes::Build(const std::vector<PanelGroup>& groups,
                        const std::vector<std::array<double, 3>>& builtAt,
                        const std::vector<bool>& moving) {
  // Each panel's rectangle and the plane it lies in, the planes found in a hash table by axis
  // and coordinate (open addressing): a plane's coordinate is its first panel's, and 0 and -0
  // make one plane. Then each plane is made with all of its rectangles at once, in the order
  // the panels come in, and the planes are sorted by coordinate.
  struct Placed {
    std::int32_t plane;
    Rect2 rect;
  };
  struct Found {
    std::int32_t axis, count;
    double coord;
  };
  std::size_t count = 0;
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (!moving[g]) count += groups[g].panels->size();
  std::vector<Placed> placed;
  placed.reserve(count);
  std::vector<Found> found;
  std::size_t slots = 16;
  int shift = 60;  // the product's top bits, those that all of the key's bits reach
  // There are at most as many planes as panels, so at least half the slots stay free and every
  // probe ends. For 100 panels the table grows from 16 to 256 slots and the shift falls from 60 to
  // 56, leaving the 8 bits that number 256 slots.
  while (slots < 2 * count) {
    slots *= 2;
    --shift;
  }
  std::vector<std::int32_t> table(slots, -1);
  auto planeOf = [&](std::int32_t a, double coord) {
    const double key = coord + 0.0;  // -0 + 0 is 0
    std::uint64_t bits;
    std::memcpy(&bits, &key, sizeof bits);
    std::size_t slot = std::size_t(((bits + std::uint64_t(a)) * 0x9E3779B97F4A7C15ull) >> shift);
    // The slot count is a power of two, so the mask wraps the probe round to the start.
    for (;; slot = (slot + 1) & (slots - 1)) {
      std::int32_t& entry = table[slot];
      if (entry < 0) {
        entry = std::int32_t(found.size());
        found.push_back({a, 0, coord});
        return entry;
      }
      const Found& f = found[std::size_t(entry)];
      // Different keys can meet in one slot, so both axis and coordinate are compared before the
      // entry is taken.
      if (f.axis == a && f.coord == coord) return entry;
    }
  };
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (moving[g]) continue;
    ForEachPanelRect(*groups[g].panels, builtAt[g], [&](int a, double coord, const Rect2& r) {
      const std::int32_t plane = planeOf(a, coord);
      ++found[std::size_t(plane)].count;
      placed.push_back({plane, r});
    });
  }
  std::vector<OccluderPlane> all;
  all.reserve(found.size());
  for (const Found& f : found) {
    all.emplace_back(f.axis, f.coord);
    all.back().Reserve(std::size_t(f.count));
  }
  // A placed panel's plane number indexes `found` and `all` alike, so the rectangles must go in
  // before the planes are moved out to their axes.
  for (const Placed& p : placed)
    all[std::size_t(p.plane)].AddRect(p.rect.u0, p.rect.u1, p.rect.v0, p.rect.v1);
  for (auto& axis : byAxis) axis.clear();
  std::array<std::size_t, 3> sizes{};
  for (const Found& f : found) ++sizes[std::size_t(f.axis)];
  for (std::size_t a = 0; a < 3; ++a) byAxis[a].reserve(sizes[a]);
  for (OccluderPlane& plane : all) {
    plane.Finish();
    byAxis[std::size_t(plane.Axis())].push_back(std::move(plane));
  }
  for (auto& axis : byAxis)
    std::sort(axis.begin(), axis.end(),
              [](const OccluderPlane& a, const OccluderPlane& b) { return ByCoord(a, b.Coord()); });
}

// A group in both `removing` and `adding` is moved: its panels come out at `from` and go in at
// `to`. Groups past the end of either list are left alone by that step.
void StillPlanes::Change(const std::vector<PanelGroup>& groups,
                         const std::vector<std::array<double, 3>>& from,
                         const std::vector<bool>& removing,
                         const std::vector<std::array<double, 3>>& to,
                         const std::vector<bool>& adding) {
  // Planes are noted by axis and coordinate, not by iterator or index, because inserting a plane
  // shifts those after it.
  std::vector<std::pair<int, double>> touched;
  for (std::size_t g = 0; g < groups.size() && g < removing.size(); ++g) {
    if (!removing[g]) continue;
    ForEachPanelRect(*groups[g].panels, from[g], [&](int a, double coord, const Rect2& r) {
      auto& planes = byAxis[std::size_t(a)];
      const auto it = std::lower_bound(planes.begin(), planes.end(), coord, ByCoord);
      // A panel whose plane or rectangle is not found is passed over. A plane emptied here stays
      // in place for now, since an added panel may fill it again.
      if (it != planes.end() && it->Coord() == coord && it->RemoveRect(r.u0, r.u1, r.v0, r.v1))
        touched.emplace_back(a, coord);
    });
  }
  for (std::size_t g = 0; g < groups.size() && g < adding.size(); ++g) {
    if (!adding[g]) continue;
    ForEachPanelRect(*groups[g].panels, to[g], [&](int a, double coord, const Rect2& r) {
      auto& planes = byAxis[std::size_t(a)];
      auto it = std::lower_bound(planes.begin(), planes.end(), coord, ByCoord);
      // Inserting at the lower bound keeps the axis sorted for the searches that follow.
      if (it == planes.end() || it->Coord() != coord) it = planes.emplace(it, a, coord);
      it->AddRect(r.u0, r.u1, r.v0, r.v1);
      touched.emplace_back(a, coord);
    });
  }
  std::sort(touched.begin(), touched.end());
  // Each plane must come up once: after an empty one is erased, a second search for it would land
  // on its neighbour or the end.
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (const auto& [a, coord] : touched) {
    auto& planes = byAxis[std::size_t(a)];
    const auto it = std::lower_bound(planes.begin(), planes.end(), coord, ByCoord);
    if (it->Empty())
      planes.erase(it);  // it held only panels taken out
    else
      it->Finish();
  }
}

void MovingPlanes::Build(const std::vector<PanelGroup>& groups, const std::vector<bool>& moving) {
  planes.clear();
  // Starts inside out so that the first panel sets both ends; with no moving panel it stays so, lo
  // above hi.
  box.lo = {1e300, 1e300, 1e300};
  box.hi = {-1e300, -1e300, -1e300};
  for (std::size_t g = 0; g < groups.size() && g < moving.size(); ++g) {
    if (!moving[g]) continue;
    const auto& position = groups[g].position;
    for (const PanelRecord& panel : *groups[g].panels) {
      const PanelBounds b = BoundsOf(panel);
      // The box takes in slanted panels too, although they make no plane.
      for (std::size_t a = 0; a < 3; ++a) {
        box.lo[a] = std::min(box.lo[a], b.lo[a] + position[a]);
        box.hi[a] = std::max(box.hi[a], b.hi[a] + position[a]);
      }
    }
    ForEachPanelRect(*groups[g].panels, position, [&](int a, double coord, const Rect2& r) {
      // These planes are kept in the order they are first met, so they are searched one by one
      // rather than by halves.
      auto it = std::find_if(planes.begin(), planes.end(), [&](const OccluderPlane& plane) {
        return plane.Axis() == a && plane.Coord() == coord;
      });
      OccluderPlane& plane = it != planes.end() ? *it : planes.emplace_back(a, coord);
      plane.AddRect(r.u0, r.u1, r.v0, r.v1);
    });
  }
  // Finished only after all groups are in, as panels of several groups may share a plane.
  for (OccluderPlane& plane : planes) plane.Finish();
}
