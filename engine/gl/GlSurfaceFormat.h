#pragma once
#include <QSurfaceFormat>

// The surface the 3D view must be created with: OpenGL 3.3 core with a depth buffer, and no
// waiting for the display, since the frame limiter keeps the pace.
QSurfaceFormat ViewSurfaceFormat();
