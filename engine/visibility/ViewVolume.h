#pragma once

#include "engine/visibility/Box3.h"
#include "engine/visibility/PolygonCone.h"
#include "engine/visibility/ViewMath.h"

// The view frustum's tests: whether a box may lie in it, and the sight lines within its sides.

// False when the box lies wholly outside one of the view volume's six planes.
bool InFrustum(const Box3& box, const ViewSetup& view);
// Keeps the cone's sight lines within the view's four sides.
void ClipToView(const ViewSetup& view, PolygonCone& cone);
