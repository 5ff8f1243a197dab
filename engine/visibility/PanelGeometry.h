#pragma once
#include <array>

#include "engine/PanelRecord.h"
#include "engine/visibility/Box3.h"

// One corner of a panel as the vertex buffer holds it: position, then texture coordinates.
struct PanelVertex {
  float x, y, z;
  float u, v;
};

// The two triangles of a panel. A wall's u runs from 0 at (x1, z1) to tileU at (x2, z2) and
// its v from 0 at the base to tileV at the top, so the picture stands upright; a floor's u
// runs from 0 at x1 to tileU at x2 and its v from 0 at z1 to tileV at z2.
std::array<PanelVertex, 6> PanelTriangles(const PanelRecord& panel);

// The point (x, y, z) of the panel's plane as a vertex, with the texture coordinates that the
// panel's triangles give it there.
PanelVertex PanelPoint(const PanelRecord& panel, double x, double y, double z);

using PanelBounds = Box3;
PanelBounds BoundsOf(const PanelRecord& panel);
// The same, with the panel's group standing at `at`.
PanelBounds BoundsOf(const PanelRecord& panel, const std::array<double, 3>& at);
