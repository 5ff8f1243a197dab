#include "tests/support/sight_lines/SightLines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PlaneAxes.h"
#include "tests/support/sight_lines/ScreenPolygon.h"

namespace {

using V3 = std::array<double, 3>;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A panel in world coordinates, flat across `axis`, with its picture's outline and the pixels
// that outline can reach.
struct Flat {
  std::int32_t group = 0, panel = 0;
  int axis = 0;
  double coord = 0;
  double lo[2] = {}, hi[2] = {};  // along kU[axis] and kV[axis]
  std::vector<ScreenPoint> outline;
  int c0 = 0, c1 = -1, r0 = 0, r1 = -1;  // inclusive; empty when c1 < c0
};

Flat MakeFlat(const PanelRecord& record, const std::array<double, 3>& at, const ViewSetup& view,
              std::int32_t group, std::int32_t panel) {
  Flat f;
  f.group = group;
  f.panel = panel;
  PanelBounds box = BoundsOf(record);
  for (std::size_t k = 0; k < 3; ++k) {
    box.lo[k] += at[k];
    box.hi[k] += at[k];
  }
  int a = 0;
  while (a < 2 && box.lo[std::size_t(a)] != box.hi[std::size_t(a)]) ++a;
  const std::size_t u = std::size_t(kU[a]), v = std::size_t(kV[a]);
  f.axis = a;
  f.coord = box.lo[std::size_t(a)];
  f.lo[0] = box.lo[u];
  f.hi[0] = box.hi[u];
  f.lo[1] = box.lo[v];
  f.hi[1] = box.hi[v];
  std::vector<V3> corners(4);
  for (int k = 0; k < 4; ++k) {
    V3& p = corners[std::size_t(k)];
    p[std::size_t(a)] = f.coord;
    p[u] = (k == 1 || k == 2) ? f.hi[0] : f.lo[0];
    p[v] = k >= 2 ? f.hi[1] : f.lo[1];
  }
  f.outline = ProjectPolygon(corners, view);
  if (f.outline.empty()) return f;
  double x0 = kInfinity, x1 = -kInfinity, y0 = kInfinity, y1 = -kInfinity;
  for (const ScreenPoint& p : f.outline) {
    x0 = std::min(x0, p[0]);
    x1 = std::max(x1, p[0]);
    y0 = std::min(y0, p[1]);
    y1 = std::max(y1, p[1]);
  }
  // The centres within the outline's bounds, a pixel wider all round against rounding.
  const auto index = [](double x, int size) {
    return int(std::clamp(x, -2.0, double(size) + 2.0));
  };
  f.c0 = std::max(0, index(std::floor(x0 - 0.5), view.width) - 1);
  f.c1 = std::min(view.width - 1, index(std::ceil(x1 - 0.5), view.width) + 1);
  f.r0 = std::max(0, index(std::floor(y0 - 0.5), view.height) - 1);
  f.r1 = std::min(view.height - 1, index(std::ceil(y1 - 0.5), view.height) + 1);
  return f;
}

// The sight line through the centre of (column, row): f + a side + b upward, so that its
// parameter is the view depth.
V3 Direction(const ViewSetup& view, int column, int row) {
  const double a = (column + 0.5 - view.width / 2.0) * view.pixelX;
  const double b = (view.height / 2.0 - (row + 0.5)) * view.pixelY;
  V3 d{};
  for (std::size_t k = 0; k < 3; ++k)
    d[k] = view.forward[k] + a * view.side[k] + b * view.upward[k];
  return d;
}

// Where the line from the eye along `d` crosses the panel's plane, as a view depth (NaN where it
// runs along the plane), and the crossing's two plane coordinates.
double Crossing(const Flat& f, const ViewSetup& view, const V3& d, double& pu, double& pv) {
  const std::size_t a = std::size_t(f.axis), u = std::size_t(kU[f.axis]),
                    v = std::size_t(kV[f.axis]);
  if (d[a] == 0) return std::numeric_limits<double>::quiet_NaN();
  const double t = (f.coord - view.eye[a]) / d[a];
  pu = view.eye[u] + t * d[u];
  pv = view.eye[v] + t * d[v];
  return t;
}

bool Inside(const Flat& f, double pu, double pv) {
  return pu >= f.lo[0] && pu <= f.hi[0] && pv >= f.lo[1] && pv <= f.hi[1];
}

// Whether (pu, pv) lies in the convex part, its edges included, whichever way its corners run.
bool InPart(const PanelPart& part, double pu, double pv) {
  if (part.count < 3) return false;
  bool positive = false, negative = false;
  for (int k = 0; k < part.count; ++k) {
    const auto& p = part.points[std::size_t(k)];
    const auto& q = part.points[std::size_t((k + 1) % part.count)];
    const double cross = (q[0] - p[0]) * (pv - p[1]) - (q[1] - p[1]) * (pu - p[0]);
    positive = positive || cross > 0;
    negative = negative || cross < 0;
  }
  return !(positive && negative);
}

std::vector<ScreenPoint> PartOutline(const PanelPart& part, const ViewSetup& view) {
  std::vector<V3> corners;
  for (int k = 0; k < part.count; ++k) {
    V3 p{};
    p[std::size_t(part.axis)] = part.coord;
    p[std::size_t(kU[part.axis])] = part.points[std::size_t(k)][0];
    p[std::size_t(kV[part.axis])] = part.points[std::size_t(k)][1];
    corners.push_back(p);
  }
  return ProjectPolygon(corners, view);
}

}  // namespace

SightLineReport CheckSightLines(const std::vector<PanelGroup>& groups, const ViewSetup& view,
                                std::span<const PanelHit> hits,
                                std::span<const PanelPart> clips,
                                const SightLineOptions& options) {
  const int w = std::max(1, view.width), h = std::max(1, view.height);
  const std::size_t pixels = std::size_t(w) * std::size_t(h);
  std::vector<Flat> flats;
  std::vector<std::size_t> firstOfGroup;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    firstOfGroup.push_back(flats.size());
    const auto& panels = *groups[g].panels;
    for (std::size_t p = 0; p < panels.size(); ++p)
      flats.push_back(MakeFlat(panels[p], groups[g].position, view, std::int32_t(g),
                               std::int32_t(p)));
  }
  // Per panel, what the frame keeps of it: nothing, all (-1), or parts.
  std::vector<std::vector<std::int32_t>> kept(flats.size());
  for (const PanelHit& hit : hits) {
    if (hit.group < 0 || std::size_t(hit.group) >= groups.size() || hit.panel < 0 ||
        std::size_t(hit.panel) >= groups[std::size_t(hit.group)].panels->size())
      continue;
    const bool part = hit.clip >= 0 && std::size_t(hit.clip) < clips.size();
    kept[firstOfGroup[std::size_t(hit.group)] + std::size_t(hit.panel)].push_back(
        part ? hit.clip : -1);
  }
  const auto shows = [&](std::size_t number, double pu, double pv) {
    for (const std::int32_t clip : kept[number])
      if (clip < 0 || InPart(clips[std::size_t(clip)], pu, pv)) return true;
    return false;
  };

  // First the nearest depth each sight line meets, then which panels meet it within a tie.
  std::vector<double> best(pixels, kInfinity);
  const double nearDepth = view.nearDistance, farDepth = view.farDistance;
  for (const Flat& f : flats)
    for (int row = f.r0; row <= f.r1; ++row)
      for (int column = f.c0; column <= f.c1; ++column) {
        double pu = 0, pv = 0;
        const double t = Crossing(f, view, Direction(view, column, row), pu, pv);
        if (!(t >= nearDepth && t <= farDepth) || !Inside(f, pu, pv)) continue;
        double& b = best[std::size_t(row) * std::size_t(w) + std::size_t(column)];
        b = std::min(b, t);
      }
  SightLineReport report;
  report.width = w;
  report.height = h;
  report.status.assign(pixels, SightLine::Sky);
  report.nearest.assign(pixels, -1);
  std::vector<std::uint8_t> shown(pixels, 0);
  for (std::size_t number = 0; number < flats.size(); ++number) {
    const Flat& f = flats[number];
    for (int row = f.r0; row <= f.r1; ++row)
      for (int column = f.c0; column <= f.c1; ++column) {
        const std::size_t i = std::size_t(row) * std::size_t(w) + std::size_t(column);
        double pu = 0, pv = 0;
        const double t = Crossing(f, view, Direction(view, column, row), pu, pv);
        if (!(t >= nearDepth && t <= farDepth) || !Inside(f, pu, pv)) continue;
        if (t > best[i] * (1 + options.tie)) continue;
        if (report.nearest[i] < 0) report.nearest[i] = std::int32_t(number);
        if (!shown[i] && shows(number, pu, pv)) shown[i] = 1;
      }
  }

  // The pixels that fail, and among them those within a hair of an edge. The panels whose
  // outlines can come that close are found through bins of the screen.
  constexpr int kBin = 16;
  const int binsX = (w + kBin - 1) / kBin, binsY = (h + kBin - 1) / kBin;
  std::vector<std::vector<std::uint32_t>> bins;
  std::set<std::int32_t> missingPanels;
  for (std::size_t i = 0; i < pixels; ++i) {
    if (report.nearest[i] < 0) continue;
    if (shown[i]) {
      report.status[i] = SightLine::Shown;
      continue;
    }
    if (bins.empty()) {
      bins.resize(std::size_t(binsX) * std::size_t(binsY));
      for (std::size_t number = 0; number < flats.size(); ++number) {
        const Flat& f = flats[number];
        if (f.c1 < f.c0 || f.r1 < f.r0) continue;
        for (int by = f.r0 / kBin; by <= f.r1 / kBin; ++by)
          for (int bx = f.c0 / kBin; bx <= f.c1 / kBin; ++bx)
            bins[std::size_t(by) * std::size_t(binsX) + std::size_t(bx)].push_back(
                std::uint32_t(number));
      }
    }
    const int column = int(i % std::size_t(w)), row = int(i / std::size_t(w));
    const ScreenPoint centre{column + 0.5, row + 0.5};
    const V3 d = Direction(view, column, row);
    bool edge = false;
    for (const std::uint32_t number : bins[std::size_t(row / kBin) * std::size_t(binsX) +
                                           std::size_t(column / kBin)]) {
      const Flat& f = flats[number];
      double pu = 0, pv = 0;
      const double t = Crossing(f, view, d, pu, pv);
      // Only a panel met first, or one whose plane the line crosses in front of that (or runs
      // along) can change what the pixel shows.
      if (t > best[i] * (1 + options.tie)) continue;
      if (OutlineDistance(f.outline, centre) <= options.edgePixels) {
        edge = true;
        break;
      }
      if (t >= nearDepth && Inside(f, pu, pv))
        for (const std::int32_t clip : kept[number])
          if (clip >= 0 &&
              OutlineDistance(PartOutline(clips[std::size_t(clip)], view), centre) <=
                  options.edgePixels) {
            edge = true;
            break;
          }
      if (edge) break;
    }
    if (edge) {
      report.status[i] = SightLine::Edge;
      ++report.edge;
    } else {
      report.status[i] = SightLine::Missing;
      ++report.missing;
      missingPanels.insert(report.nearest[i]);
    }
  }
  report.missingPanels = int(missingPanels.size());
  for (const std::int32_t number : missingPanels)
    report.missingList.emplace_back(flats[std::size_t(number)].group,
                                    flats[std::size_t(number)].panel);
  return report;
}
