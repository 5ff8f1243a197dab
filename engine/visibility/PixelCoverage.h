#pragma once
#include <array>

#include "engine/visibility/Box3.h"
#include "engine/visibility/PolygonCone.h"
#include "engine/visibility/ViewMath.h"

// The rasteriser makes a fragment only where a pixel's centre lies inside a triangle: a
// picture on the screen that holds no pixel centre draws nothing, and what lies wholly within
// it can be left out.

// A picture's bounds on the screen, in pixels.
struct PixelBounds {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// False when the box's picture holds no pixel centre, so that drawing it makes no fragment.
// `bounds`, when given: the box's picture's bounds, the whole plane where the near plane cuts
// it.
bool MayCoverAPixel(const Box3& box, const ViewSetup& view, PixelBounds* bounds = nullptr);
// Whether the bounds hold a pixel centre, with a hair to spare.
bool HoldsAPixelCentre(const PixelBounds& b);
// The same for the convex polygon of `corners` (in pixels, in order, either way round).
bool ConvexHoldsAPixelCentre(const std::array<double, 2>* corners, int count);
// False when the picture of the cone's sight lines holds no pixel centre: nothing seen along
// them, nor along any part of them, makes a fragment.
bool ConeMayCoverAPixel(const PolygonCone& cone, const ViewSetup& view);
