#pragma once

// The two plane coordinates of a point, for a plane across `axis`: for 0, Y and Z; for 1, X
// and Z; for 2, X and Y.
inline constexpr int kU[3] = {1, 0, 0};
inline constexpr int kV[3] = {2, 2, 1};
// A box is shrunk by this much on each side before its shadow is cast. Much of the tower
// touches exactly: floors run up to walls, walls end where the next begins. Widening the
// shadow instead, against rounding, would make every such box stick out past the plane's
// opaque part by the widening and count as seen. A sliver this thin is far below a pixel at
// any distance the view shows, and rounding in the shadow is smaller still.
inline constexpr double kShrink = 1e-5;
// A plane through the eye hides nothing; one this close to it is taken as through it.
inline constexpr double kBeside = 1e-6;
