#pragma once
#include <array>
#include <vector>

#include "engine/visibility/ViewMath.h"

// A flat convex polygon of the world as the view shows it: cut to the near side of the near
// plane, as the rasteriser's clipper cuts it, and projected into pixel coordinates, x from the
// left and y from the top, with the centre of pixel (column c, row r) at (c + 0.5, r + 0.5).
using ScreenPoint = std::array<double, 2>;
std::vector<ScreenPoint> ProjectPolygon(const std::vector<std::array<double, 3>>& corners,
                                        const ViewSetup& view);

// The distance from `p` to the nearest side of the outline (its corners in order, closed);
// a single corner or a segment (a polygon seen edge-on) is measured the same way.
double OutlineDistance(const std::vector<ScreenPoint>& outline, const ScreenPoint& p);
