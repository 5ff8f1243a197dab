/*
 * Queries two driver limits through `gl`, whose context must be current.
 */
#include "engine/gl/GlLimits.h"

#include <QOpenGLFunctions_3_3_Core>
#include <algorithm>

DrawableLimits ReadDrawableLimits(QOpenGLFunctions_3_3_Core& gl) {
  GLint viewport[2] = {0, 0};
  GLint renderbuffer = 0;
  gl.glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  gl.glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  // The single renderbuffer limit bounds both sides: 32768 x 16384 with 20000 gives 20000 x 16384.
  return {std::min(viewport[0], renderbuffer), std::min(viewport[1], renderbuffer)};
}
