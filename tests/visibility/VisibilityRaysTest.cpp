// Whatever a sight line through a pixel centre meets first must be among the panels found:
// rooms with doors and a floor with a hole, seen from random places inside them, against a
// brute-force cast of rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/visibility/PanelGeometry.h"
#include "engine/visibility/PlaneAxes.h"
#include "engine/visibility/Visibility.h"

namespace {

PanelRecord Wall(double x1, double z1, double x2, double z2, double base, double height) {
  return {PanelRecord::Kind::Wall, 1, float(x1), float(z1), float(x2), float(z2), float(height),
          float(base), 1, 1};
}
PanelRecord Floor(double x1, double z1, double x2, double z2, double altitude) {
  return {PanelRecord::Kind::Floor, 1, float(x1), float(z1), float(x2), float(z2), 0,
          float(altitude), 1, 1};
}

// A wall across x (at z = c) or across z (at x = c), from `from` to `to` and 40 high, with a
// door from d0 to d1 along it and below `top`: the parts round the door.
void WallWithDoor(std::vector<PanelRecord>& out, bool acrossX, double c, double from, double to,
                  double d0, double d1, double top) {
  auto add = [&](double a, double b, double base, double height) {
    out.push_back(acrossX ? Wall(a, c, b, c, base, height) : Wall(c, a, c, b, base, height));
  };
  add(from, d0, 0, 40);
  add(d1, to, 0, 40);
  add(d0, d1, top, 40 - top);
}

struct Scene {
  std::vector<PanelRecord> walls, targets;
};

Scene MakeScene(std::mt19937& rng) {
  std::uniform_real_distribution<double> at(-40, 40), size(3, 12), height(5, 30);
  Scene s;
  // The box round it all.
  s.walls.push_back(Floor(-50, -50, 50, 50, 0));
  s.walls.push_back(Floor(-50, -50, 50, 50, 40));
  s.walls.push_back(Wall(-50, -50, 50, -50, 0, 40));
  s.walls.push_back(Wall(-50, 50, 50, 50, 0, 40));
  s.walls.push_back(Wall(-50, -50, -50, 50, 0, 40));
  s.walls.push_back(Wall(50, -50, 50, 50, 0, 40));
  // Two walls each way with a door, and a floor at 20 with a hole.
  for (int k = 0; k < 4; ++k) {
    const double c = at(rng), d0 = at(rng), w = size(rng);
    WallWithDoor(s.walls, k % 2 == 0, std::round(c), -50, 50, std::round(d0),
                 std::round(d0 + w), std::round(height(rng)));
  }
  const double hx = std::round(at(rng)), hz = std::round(at(rng)), hw = std::round(size(rng));
  s.walls.push_back(Floor(-50, -50, hx, 50, 20));
  s.walls.push_back(Floor(hx + hw, -50, 50, 50, 20));
  s.walls.push_back(Floor(hx, -50, hx + hw, hz, 20));
  s.walls.push_back(Floor(hx, hz + hw, hx + hw, 50, 20));
  // Small panels strewn about, standing and lying, off the planes of the walls.
  std::uniform_real_distribution<double> off(0.2, 0.8), y(1, 38);
  for (int k = 0; k < 40; ++k) {
    const double x = std::floor(at(rng)) + off(rng), z = std::floor(at(rng)) + off(rng);
    const double base = std::floor(y(rng)) + off(rng);
    if (k % 3 == 0)
      s.targets.push_back(Floor(x, z, x + 2, z + 2, base));
    else if (k % 3 == 1)
      s.targets.push_back(Wall(x, z, x + 2, z, base, 2));
    else
      s.targets.push_back(Wall(x, z, x, z + 2, base, 2));
  }
  return s;
}

struct Met {
  std::pair<int, int> panel{-1, -1};  // group, panel
  std::array<double, 3> at{};
};

// The nearest panel that the line from `eye` along `d` meets beyond the near plane.
Met FirstMet(const std::vector<Visibility::Group>& groups, const ViewSetup& view,
             const std::array<double, 3>& d) {
  const auto& e = view.eye;
  const auto& n = view.frustum[4];
  double best = 1e300;
  Met hit;
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t p = 0; p < groups[g].panels->size(); ++p) {
      const PanelBounds b = BoundsOf((*groups[g].panels)[p]);
      for (std::size_t a = 0; a < 3; ++a) {
        if (b.lo[a] != b.hi[a] || d[a] == 0) continue;
        const double t = (b.lo[a] - e[a]) / d[a];
        if (t <= 0 || t >= best) break;
        std::array<double, 3> q{};
        bool inside = true;
        for (std::size_t k = 0; k < 3; ++k) {
          q[k] = e[k] + t * d[k];
          if (k != a && (q[k] < b.lo[k] || q[k] > b.hi[k])) inside = false;
        }
        if (inside && n[0] * q[0] + n[1] * q[1] + n[2] * q[2] + n[3] > 0) {
          best = t;
          hit = {{int(g), int(p)}, q};
        }
        break;
      }
    }
  return hit;
}

TEST(VisibilityRays, EverythingASightLineMeetsFirstIsFound) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> at(-45, 45), y(2, 38), unit(-1, 1);
  int checked = 0, clipped = 0;
  for (int sceneNo = 0; sceneNo < 12; ++sceneNo) {
    const Scene scene = MakeScene(rng);
    const std::vector<Visibility::Group> groups = {{&scene.walls, {0, 0, 0}},
                                                   {&scene.targets, {0, 0, 0}}};
    Visibility vis;
    vis.Build(groups);
    // The last two poses stand exactly on the holed floor's plane, where sight lines upwards
    // start in the layer above it and downwards in the one below.
    std::mt19937 onPlane{std::uint32_t(sceneNo)};
    for (int poseNo = 0; poseNo < 10; ++poseNo) {
      Vector3 eye;
      if (poseNo < 8)
        eye = {float(std::floor(at(rng)) + 0.37), float(std::floor(y(rng)) + 0.41),
               float(std::floor(at(rng)) + 0.53)};
      else
        eye = {float(std::floor(at(onPlane)) + 0.37), 20.0f, float(std::floor(at(onPlane)) + 0.53)};
      std::mt19937& turn = poseNo < 8 ? rng : onPlane;
      Vector3 forward{float(unit(turn)), float(unit(turn) * 0.7), float(unit(turn))};
      const float len = std::sqrt(forward.X * forward.X + forward.Y * forward.Y + forward.Z * forward.Z);
      if (len < 0.1f) continue;
      forward = {forward.X / len, forward.Y / len, forward.Z / len};
      const Vector3 up = std::abs(forward.Y) > 0.95f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
      const ViewSetup view = MakeViewSetup(eye, forward, up, 90, 1.3, 1.0, 1000, 260, 200);
      std::vector<Visibility::Hit> hits;
      vis.Collect(view, groups, hits);
      // Each panel found, with the part of it that can show (-1: all of it).
      std::vector<std::pair<std::pair<int, int>, int>> found;
      for (const auto& h : hits) found.push_back({{h.group, h.panel}, h.clip});
      std::sort(found.begin(), found.end());
      std::uniform_int_distribution<int> column(0, view.width - 1), row(0, view.height - 1);
      for (int r = 0; r < 200; ++r) {
        // A sight line through a pixel centre: only there does the rasteriser make fragments.
        const double a = (column(rng) + 0.5 - 0.5 * view.width) * view.pixelX;
        const double b = (row(rng) + 0.5 - 0.5 * view.height) * view.pixelY;
        std::array<double, 3> d{};
        for (std::size_t k = 0; k < 3; ++k)
          d[k] = view.forward[k] + a * view.side[k] + b * view.upward[k];
        const Met first = FirstMet(groups, view, d);
        if (first.panel.first < 0) continue;
        ++checked;
        const auto it = std::lower_bound(found.begin(), found.end(),
                                         std::make_pair(first.panel, -1));
        ASSERT_TRUE(it != found.end() && it->first == first.panel)
            << "scene " << sceneNo << " pose " << poseNo << ": panel " << first.panel.second
            << " of group " << first.panel.first << " is met first along a sight line but not found";
        // Met within a part found to show (a panel may be drawn whole or in several parts):
        // on the inner side of each of its edges.
        const auto within = [&](int index) {
          const Visibility::Clip& clip = vis.Clips()[std::size_t(index)];
          const double pu = first.at[std::size_t(kU[clip.axis])];
          const double pv = first.at[std::size_t(kV[clip.axis])];
          double area = 0, worst = 1e300;
          for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < clip.count; ++k) {
              const auto& a = clip.points[std::size_t(k)];
              const auto& b = clip.points[std::size_t((k + 1) % clip.count)];
              if (pass == 0) area += a[0] * b[1] - b[0] * a[1];
              else
                worst = std::min(worst, (area > 0 ? 1 : -1) * ((b[0] - a[0]) * (pv - a[1]) -
                                                               (b[1] - a[1]) * (pu - a[0])));
            }
          return worst >= 0;
        };
        bool shown = false;
        for (auto part = it; part != found.end() && part->first == first.panel && !shown; ++part)
          shown = part->second < 0 || within(part->second);
        if (it->second < 0) continue;
        EXPECT_TRUE(shown) << "scene " << sceneNo << " pose " << poseNo << ": panel "
                           << first.panel.second << " is met outside the parts found to show";
        ++clipped;
      }
    }
  }
  EXPECT_GT(clipped, 1000);  // lines met parts as well as whole panels
  EXPECT_GT(checked, 3000);
}

}  // namespace
