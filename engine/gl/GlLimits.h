#pragma once
#include "engine/gl/DrawableSize.h"

class QOpenGLFunctions_3_3_Core;

// The largest drawable the current context's driver can draw: the smaller of its largest
// viewport and its largest renderbuffer, on each side.
DrawableLimits ReadDrawableLimits(QOpenGLFunctions_3_3_Core& gl);
