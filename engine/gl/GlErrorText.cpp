/*
 * Maps an error code to fixed wording through one switch, without calling OpenGL or needing a
 * context.
 */
#include "engine/gl/GlErrorText.h"

#include <QtGui/qopengl.h>

std::string GlErrorText(unsigned int error) {
  switch (error) {
    case GL_NO_ERROR: return "no error";
    case GL_INVALID_ENUM: return "an invalid enumerated value (GL_INVALID_ENUM)";
    case GL_INVALID_VALUE: return "a value out of range (GL_INVALID_VALUE)";
    case GL_INVALID_OPERATION: return "an operation not allowed in this state (GL_INVALID_OPERATION)";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "a framebuffer that cannot be drawn into (GL_INVALID_FRAMEBUFFER_OPERATION)";
    case GL_OUT_OF_MEMORY: return "out of memory";
    // Printed in decimal, while OpenGL headers list codes in hex: 0x0503 comes out as 1283.
    default: return "OpenGL error " + std::to_string(error);
  }
}
