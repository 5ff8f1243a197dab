/*
 * Fills in a request only; the platform may grant a different format.
 */
#include "engine/gl/GlSurfaceFormat.h"

QSurfaceFormat ViewSurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  // OcclusionBuffer::Hidden derives its depth margin from 16777216 (2^24) steps, so fewer bits
  // here would undercut it.
  format.setDepthBufferSize(24);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setSwapInterval(0);
  return format;
}
