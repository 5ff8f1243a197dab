#pragma once
#include <cstdint>
#include <vector>

#include "engine/gl/DrawableSize.h"

class QOpenGLFunctions_3_3_Core;

// The back buffer of the current context, read back over a `size` view with rows from top to
// bottom, as a picture file and a screen hold them.

// The colours: RGB, three bytes a pixel.
std::vector<std::uint8_t> ReadBackColours(QOpenGLFunctions_3_3_Core& gl, const DrawableSize& size);
// The depths beside them: window depths from 0 (near plane) to 1 (far plane, or nothing drawn).
std::vector<float> ReadBackDepths(QOpenGLFunctions_3_3_Core& gl, const DrawableSize& size);
